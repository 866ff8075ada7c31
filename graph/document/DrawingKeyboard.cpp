/*
 * Holds the one installed keyboard behind DrawKeyDown; nested scopes must end in reverse order, so
 * each puts back the one before it.
 */
#include "graph/document/DrawingKeyboard.h"

namespace {
TDrawingKeyboard *GKeyboard = nullptr;
} // namespace

TDrawingKeyboard::~TDrawingKeyboard() = default;

TDrawingKeyboard *DrawingKeyboard() { return GKeyboard; }

bool DrawKeyDown(TDrawKey key) { return GKeyboard && GKeyboard->IsKeyDown(key); }

TDrawingKeyboardScope::TDrawingKeyboardScope(TDrawingKeyboard *keyboard) : FOld(GKeyboard) { GKeyboard = keyboard; }

TDrawingKeyboardScope::~TDrawingKeyboardScope() { GKeyboard = FOld; }
