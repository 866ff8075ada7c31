#pragma once
// The root of every item of a record's field list: the link to the owning record, the visibility
// flags with their forced overrides, the controls bound to the field and their refresh; the field
// container, which lets a record show a field of another record; the validation cache.
#include "lib/text/TextChecksums.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

class TCustomQXDBRecord;
class TCustomQXField;
class TQXDBControl;
class TStreamableObject;

// Bits of the field flag word.
namespace QXFieldFlags {
constexpr quint32 Visible = 0x1;
constexpr quint32 TabEditStretch = 0x2;
constexpr quint32 Enabled = 0x4;
constexpr quint32 ReadOnly = 0x8;
constexpr quint32 Required = 0x10;
constexpr quint32 Calculated = 0x20;
constexpr quint32 LenCompare = 0x40;
constexpr quint32 StoreEnabled = 0x80;
constexpr quint32 UseDisplayFormatWhenEditing = 0x100;
constexpr quint32 StoreForResEnabled = 0x200;
constexpr quint32 ColumnVisible = 0x400;
constexpr quint32 DontCheckIsEmpty = 0x800;
constexpr quint32 SetDefaultValueAfterClear = 0x1000;
constexpr quint32 DontExitControlIfWrongData = 0x2000;
constexpr quint32 HideContrtolsIfEmpty = 0x4000;
constexpr quint32 HideContrtolsIfDefaultValue = 0x8000;
constexpr quint32 BuildingItemNoCompare = 0x10000;
constexpr quint32 ForcedHidden = 0x20000;
constexpr quint32 ForcedShown = 0x40000;
constexpr quint32 StoreDefaultValue = 0x80000;
} // namespace QXFieldFlags

// Bits of the transient state byte.
namespace QXFieldState {
constexpr quint8 ComputingDefault = 0x1;
constexpr quint8 DefaultShown = 0x2;
constexpr quint8 InternallyChanged = 0x4;
constexpr quint8 Inheriting = 0x8;
} // namespace QXFieldState

// How a field refreshes its bound controls (TQXField0::UpdateControls).
enum class TControlUpdate : quint8 {
    cuSettings = 0x1, // the settings (read-only, colours, ...) instead of the value
    cuNotify = 0x2,   // the update notice first, to windowed controls
    cuForce = 0x4,    // also while record refreshes are suspended
};
Q_DECLARE_FLAGS(TControlUpdates, TControlUpdate)
Q_DECLARE_OPERATORS_FOR_FLAGS(TControlUpdates)

class TQXField0 : public QObject {
    Q_OBJECT
public:
    using TQXFieldControlEvent = std::function<void(TQXField0 *sender, TQXDBControl *control)>;
    using TQXFieldClickEvent = std::function<void(QObject *sender, bool useDefaultProc)>;

    explicit TQXField0(QObject *owner = nullptr);
    ~TQXField0() override;

    // ---- record membership
    TCustomQXDBRecord *Record() const { return FRecord.data(); }
    // Leaves the old record and joins the new one (none: only leaves).
    void SetRecord(TCustomQXDBRecord *record);
    // Joins a record parent, as the form reader does for the record's children.
    void SetParentComponent(QObject *parent);
    // Set by the record only: the field list entry and this reference go together.
    void AssignRecord(TCustomQXDBRecord *record) { FRecord = record; }
    // Position among the visible and column-visible items of the record; -1 when not one of them.
    int GetColumnIndex() const;
    // The own project parts, else the record's.
    TProjectPartSet GetProjectParts() const;
    void SetProjectParts(TProjectPartSet parts) { FProjectParts = parts; }

    // ---- flags and state
    quint32 Flags() const { return FFlags; }
    bool HasFlag(quint32 bit) const { return (FFlags & bit) != 0; }
    // Sets or clears bits; answers whether the word changed.
    bool ChangeFlag(quint32 bit, bool value);
    quint8 State() const { return FState; }
    bool HasState(quint8 bit) const { return (FState & bit) != 0; }
    void ChangeState(quint8 bit, bool value);
    bool GetDontCheckIsEmpty() const { return HasFlag(QXFieldFlags::DontCheckIsEmpty); }
    void SetDontCheckIsEmpty(bool value) { ChangeFlag(QXFieldFlags::DontCheckIsEmpty, value); }
    bool IsHiddenOverride() const { return HasFlag(QXFieldFlags::ForcedHidden); }
    bool IsShownOverride() const { return HasFlag(QXFieldFlags::ForcedShown); }

    // ---- virtual protocol
    virtual TCustomQXField *AsField() { return nullptr; }
    virtual void SetCaption(const QString &text) {}
    virtual QString GetCaption() const { return {}; }
    virtual bool IsCaptionStored() const { return false; }
    virtual int GetIndex() const;
    virtual void SetIndex(int newIndex);
    virtual void SetVisible(bool value) { SetVisibleFlag(value); }
    virtual void SetVisibleFlag(bool value) { ChangeFlag(QXFieldFlags::Visible, value); }
    virtual bool GetVisible() const;
    virtual void SetColumnVisible(bool value) { ChangeFlag(QXFieldFlags::ColumnVisible, value); }
    virtual bool GetColumnVisible() const;
    virtual TQXField0 *GetTargetField() { return this; }
    virtual TStreamableObject *GetLinkedObjectOfRecord() const;
    virtual void SetHiddenOverride(bool value);
    virtual void SetShownOverride(bool value);
    virtual QString GetText() { return {}; }
    virtual QString GetDisplayText() { return {}; }
    virtual QString GetTabCellText() { return {}; }
    virtual QString GetTabText() { return {}; }
    virtual QString GetPlainText() { return {}; }
    virtual QString GetStyledText() { return {}; }
    virtual bool IsPropertyField() const { return false; }

    // ---- bound controls
    void AddControl(TQXDBControl *control);
    void RemoveControl(TQXDBControl *control);
    const QList<TQXDBControl *> &Controls() const { return FControls; }
    // The first bound control of class T.
    template <class T> T *FindControlOfClass() const
    {
        for (TQXDBControl *control : FControls)
            if (T *found = dynamic_cast<T *>(control))
                return found;
        return nullptr;
    }
    // The first windowed control that is not a group box.
    TQXDBControl *GetFocusableControl() const;
    bool FocusControl();
    // Refreshes the bound controls: their settings with cuSettings, else their values; with cuNotify
    // windowed controls get the update notice first; nothing while record refreshes are suspended
    // unless cuForce is given.
    void UpdateControls(TControlUpdates update = {});
    // The text a bound control puts into its hint: "@$" and the field's id.
    QString HintReference();

    // ---- focus and click
    void DoControlEnter(TQXDBControl *control);
    void DoControlExit(TQXDBControl *control);
    // False after a handler ran; true without one (the caller runs its default action).
    bool DoClick(QObject *sender);

    TQXField0 *LinkedQXField() const { return FLinkedQXField.data(); }
    void SetLinkedQXField(TQXField0 *field) { FLinkedQXField = field; }

    TQXFieldControlEvent OnControlEnter;
    TQXFieldControlEvent OnControlExit;
    TQXFieldClickEvent OnClick;

protected:
    // Releases every bound control and leaves the record; descendants call it first in their
    // destructors, while they are still whole.
    void Detach();

    quint32 FFlags = QXFieldFlags::Visible | QXFieldFlags::ColumnVisible;
    quint8 FState = 0;

private:
    QPointer<TCustomQXDBRecord> FRecord;
    QList<TQXDBControl *> FControls;
    QPointer<TQXField0> FLinkedQXField;
    TProjectPartSet FProjectParts;
};

// The program's help window text: a field whose control gets the focus shows its hint there and
// clears it when the control loses the focus. Installed by the window; nothing without one.
using THelpTextHook = std::function<void(const QString &text)>;
void SetHelpTextHook(THelpTextHook hook);
bool HasHelpTextHook();

// A placeholder item of a record that shows a field of another record.
class TQXFieldContainer : public TQXField0 {
    Q_OBJECT
public:
    explicit TQXFieldContainer(QObject *owner = nullptr);
    ~TQXFieldContainer() override;

    TCustomQXField *QXField() const;
    void SetQXField(TCustomQXField *field);
    bool GetParentVisibility() const { return FParentVisibility; }
    void SetParentVisibility(bool value);
    bool GetParentColumnVisibility() const { return FParentColumnVisibility; }
    void SetParentColumnVisibility(bool value);

    TCustomQXField *AsField() override;
    QString GetCaption() const override;
    int GetIndex() const override;
    void SetVisible(bool value) override;
    void SetVisibleFlag(bool value) override;
    bool GetVisible() const override;
    void SetColumnVisible(bool value) override;
    bool GetColumnVisible() const override;
    QString GetText() override;
    QString GetDisplayText() override;
    QString GetTabCellText() override;
    QString GetTabText() override;
    QString GetPlainText() override;
    QString GetStyledText() override;

private:
    QPointer<TQXField0> FQXField;
    bool FParentVisibility = true;
    bool FParentColumnVisibility = true;
};

// One field's cached values during one validation pass.
struct TValidatingData {
    bool ValueCached = false;
    double RealValue = 0;
    qint32 IntValue = 0;
    QString TextValue;
    bool NoValueCached = false;
    bool NoValue = false;
    bool DefaultCached = false;
    double RealDefault = 0;
    qint32 IntDefault = 0;
    QString TextDefault;
    bool InUse = false;

    // Forgets what is cached; the cached values stay until they are cached again.
    void Clear();
};

// A value read once per validation pass: Slot when Cached is set, else Compute's answer, which is
// kept in Slot when there is a cache.
template <class T, class F>
T CachedInPass(TValidatingData *cache, bool TValidatingData::*cached, T TValidatingData::*slot, F &&compute)
{
    if (cache && cache->*cached)
        return cache->*slot;
    const T value = compute();
    if (cache) {
        cache->*slot = value;
        cache->*cached = true;
    }
    return value;
}

// The shared cache, cleared and marked in use, when it is free; else a private one.
TValidatingData *AcquireValidatingData();
// Ends a pass: the shared cache is marked free, a private one is freed.
void ReleaseValidatingData(TValidatingData *data);
// The shared cache (created at start-up of the records unit).
TValidatingData &SharedValidatingData();
