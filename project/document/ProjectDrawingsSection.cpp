/*
 * Keeps one process-wide pointer to the installed drawings section; the setter hands back the
 * previous pointer so that a caller can restore it.
 */
#include "project/document/ProjectDrawingsSection.h"

namespace {
TProjectDrawingsSection *GSection = nullptr;
} // namespace

TProjectDrawingsSection::~TProjectDrawingsSection() = default;

TProjectDrawingsSection *ProjectDrawingsSection() { return GSection; }

TProjectDrawingsSection *SetProjectDrawingsSection(TProjectDrawingsSection *section)
{
    TProjectDrawingsSection *previous = GSection;
    GSection = section;
    return previous;
}
