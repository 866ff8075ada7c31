#pragma once
// The keys the drawing tools and the drawing's frame selection look at; graph/gui installs the real
// keyboard.
enum class TDrawKey { F3, RightAlt, LeftAlt, Ctrl, Shift };

class TDrawingKeyboard {
public:
    virtual ~TDrawingKeyboard();
    virtual bool IsKeyDown(TDrawKey key) const = 0;
};

// The installed keyboard; none reads every key as up.
TDrawingKeyboard *DrawingKeyboard();
bool DrawKeyDown(TDrawKey key);
// Installs a keyboard for the lifetime of the scope (the old one comes back).
class TDrawingKeyboardScope {
public:
    explicit TDrawingKeyboardScope(TDrawingKeyboard *keyboard);
    ~TDrawingKeyboardScope();
    TDrawingKeyboardScope(const TDrawingKeyboardScope &) = delete;
    TDrawingKeyboardScope &operator=(const TDrawingKeyboardScope &) = delete;

private:
    TDrawingKeyboard *FOld;
};
