/*
 * Answers a default settings object, built on first use, whenever no editor is installed, so that
 * callers never test for null.
 */
#include "graph/objects/EditorSettings.h"

TEditorSettings::~TEditorSettings() = default;

namespace {
TEditorSettings *GEditor = nullptr;
} // namespace

TEditorSettings &EditorSettings()
{
    static TEditorSettings newEditor;
    return GEditor ? *GEditor : newEditor;
}

void SetEditorSettings(TEditorSettings *settings) { GEditor = settings; }
