/*
 * Keeps one process-wide pointer to the installed modules, not owned; setting it replaces the
 * previous one.
 */
#include "pipes/PipeValveModules.h"

namespace {
TPipeValveModules *GModules = nullptr;
} // namespace

TPipeValveModules::~TPipeValveModules() = default;

TPipeValveModules *PipeValveModules() { return GModules; }
void SetPipeValveModules(TPipeValveModules *modules) { GModules = modules; }
