#pragma once
// What the drawing objects and the drawing read of the drawing editor and tell it. The editor
// (graph/config TGlobalDrawConfig) derives from this class, which holds the values read below the
// editor: the colours of selected, found and moving objects, the grips' size, the count of
// selected objects from which an edit repaints everything at once, the undo depth and the minimum
// screen text height. Its virtuals answer the current tool: its mode and pickable classes, the
// snapping distance, the object being drawn, the active window; and take note of an object that
// goes.
//
// EditorSettings() is the editor that graph's registration installs (RegisterGraphClasses, the
// editor-wide GlobalDrawConfig()); before that a settings object of a new editor answers, with no
// tool state.
#include <QtGlobal>

class TDrawView;
class TGraphObject;

class TEditorSettings {
public:
    // Tool modes with a fixed meaning.
    static constexpr quint8 smSelect = 42, smZoomWindow = 43, smZoomDynamic = 45, smPan = 46, smLink = 48,
                            smSelector = 57;
    // The connect distance of a new editor.
    static constexpr qint32 KNewConnectDistance = 6;

    virtual ~TEditorSettings();

    qint32 GetMinScreenTextHeigh() const { return FMinScreenTextHeigh; }
    void SetMinScreenTextHeigh(qint32 value) { FMinScreenTextHeigh = value; }
    qint32 GetSelectorSize() const { return FSelectorSize; }
    void SetSelectorSize(qint32 value) { FSelectorSize = value; }
    double GetSelectorScale() const { return FSelectorScale; }
    void SetSelectorScale(double value) { FSelectorScale = value; }
    qint32 GetMaxUndoLimit() const { return FMaxUndoLimit; }
    void SetMaxUndoLimit(qint32 value) { FMaxUndoLimit = value; }
    qint32 GetStartInvalidateNo() const { return FStartInvalidateNo; }
    void SetStartInvalidateNo(qint32 value) { FStartInvalidateNo = value; }
    // Colours are 0x00BBGGRR.
    qint32 GetFoundObjectColor() const { return FFoundObjectColor; }
    void SetFoundObjectColor(qint32 value) { FFoundObjectColor = value; }
    qint32 GetFoundSelObjectColor() const { return FFoundSelObjectColor; }
    void SetFoundSelObjectColor(qint32 value) { FFoundSelObjectColor = value; }
    qint32 GetSelectedObjectColor() const { return FSelectedObjectColor; }
    void SetSelectedObjectColor(qint32 value) { FSelectedObjectColor = value; }
    qint32 GetMovingObjectColor() const { return FMovingObjectColor; }
    void SetMovingObjectColor(qint32 value) { FMovingObjectColor = value; }
    qint32 GetMovingObjectLineWidth() const { return FMovingObjectLineWidth; }
    void SetMovingObjectLineWidth(qint32 value) { FMovingObjectLineWidth = value; }
    qint32 GetMovingObjectPenStyle() const { return FMovingObjectPenStyle; }
    void SetMovingObjectPenStyle(qint32 value) { FMovingObjectPenStyle = value; }

    // ---- the current tool (here: the select tool, every class pickable, nothing drawn)
    virtual quint8 GetSelMode() const { return smSelect; }
    virtual bool CanPickClass(qint32 classCode) const { return true; }
    // The distance within which a moved object snaps to a connection point.
    virtual qint32 GetSnapConnectDistance() const { return KNewConnectDistance; }
    // The object being drawn by several clicks.
    virtual TGraphObject *GetDrawingObject() const { return nullptr; }
    // The object being drawn goes: no object is drawn and nothing is pending.
    virtual void ForgetDrawingObject(const TGraphObject *object) {}
    // The drawing window the editor works in.
    virtual TDrawView *ActiveDrawView() const { return nullptr; }
    // An object is being freed: every reference of the editor to it is forgotten.
    virtual void ForgetObject(const TGraphObject *object) {}

protected:
    qint32 FMinScreenTextHeigh = 3;
    qint32 FSelectorSize = 5;
    double FSelectorScale = 1.0;
    qint32 FMaxUndoLimit = 1000;
    qint32 FStartInvalidateNo = 100;
    qint32 FFoundObjectColor = 0x00FF00;
    qint32 FFoundSelObjectColor = 0xFFFF00;
    qint32 FSelectedObjectColor = 0x008000;
    qint32 FMovingObjectColor = 0xFF00FF;
    qint32 FMovingObjectLineWidth = 0;
    qint32 FMovingObjectPenStyle = 0;
};

// The installed editor, else the settings of a new editor.
TEditorSettings &EditorSettings();
// Installs the editor (none: back to the settings of a new editor).
void SetEditorSettings(TEditorSettings *settings);
