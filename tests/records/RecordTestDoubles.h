/*
 * Supplies stand-alone partners for records and fields, so tests can run them without a real
 * module or user interface. TExampleModule owns what a test creates, and TExampleRecord adds one
 * record that new fields join. The control and table doubles count the calls they receive, and the
 * control can also write them to a journal. Their public members are switches that a test sets to
 * steer the answers.
 */
#pragma once
// Doubles for record and field tests: a data module, a bound control, a record-bound table,
// a field with a text value, and a capture of error boxes.
#include "lib/messages/Exceptions.h"
#include "lib/system/LibHooks.h"
#include "MessageCapture.h"
#include "records/fields/QXField.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBControl.h"
#include "records/record/QXDBRecord.h"
#include "records/record/QXDBTable.h"

#include <QList>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <memory>

class TDM_Example : public QObject {
    Q_OBJECT
public:
    // The fixed object name becomes part of a field's full name, as in "DM_Example.PF_Detailed" in
    // error reports.
    explicit TDM_Example(QObject *parent = nullptr) : QObject(parent) { setObjectName(QStringLiteral("DM_Example")); }
};

// A test's data module DM_Example, owning the records and fields the test makes in it.
class TExampleModule {
public:
    TQXDBRecord *NewRecord(const QString &name);
    // A field of class F named name, shown in record.
    template <class F> F *Add(TCustomQXDBRecord *record, const QString &name)
    {
        // The module owns the field, so a test keeps a plain pointer and never deletes it. The
        // name is set before the field joins the record, so the record never receives it unnamed.
        auto *field = new F(Module.get());
        field->setObjectName(name);
        field->SetRecord(record);
        return field;
    }

    std::unique_ptr<TDM_Example> Module = std::make_unique<TDM_Example>();
};

// The data module with one record, which the fields Add makes are shown in.
class TExampleRecord : public TExampleModule {
public:
    // The base class is constructed first, so the module already exists when NewRecord uses it.
    explicit TExampleRecord(const QString &name = QStringLiteral("R_Data")) : Record(NewRecord(name)) {}
    using TExampleModule::Add;
    // This overload would hide the one of the base class, which is why the base's Add is brought
    // in by the using line above.
    template <class F> F *Add(const QString &name) { return Add<F>(Record, name); }

    TQXDBRecord *Record;
};

// Records what the field asked of it.
class TTestControl : public TQXDBControl {
public:
    explicit TTestControl(QStringList *journal = nullptr, const QString &name = {}) : Journal(journal), Name(name) {}

    bool HasSingleRefresh() const override { return Single; }
    void RefreshSettings() override { ++Settings; Log(QStringLiteral("settings")); }
    void RefreshValue() override { ++Values; Log(QStringLiteral("value")); }
    void RefreshControl() override { ++Singles; Log(QStringLiteral("single")); }
    void UpdateNotice() override { ++Notices; Log(QStringLiteral("notice")); }
    bool IsWindowed() const override { return Windowed; }
    bool IsGroupBox() const override { return GroupBox; }
    // Counts the attempt even when CanFocus makes the control refuse.
    bool FocusOnPage() override { ++Focused; return CanFocus; }
    bool HasEditedText() const override { return Edits; }
    bool CheckEditedText(bool flag) override
    {
        Log(QStringLiteral("check"));
        LastCheckFlag = flag;
        return Accepts;
    }
    void SetFieldData() override { ++Posted; Log(QStringLiteral("post")); }
    bool IsEditMarked() const override { return EditMarked; }

    QStringList *Journal;
    QString Name;
    QString HintText = QStringLiteral("unset");
    bool Single = false;
    bool Windowed = true;
    bool GroupBox = false;
    bool CanFocus = true;
    bool Edits = true;
    bool Accepts = true;
    bool EditMarked = false;
    bool LastCheckFlag = false;
    int Settings = 0, Values = 0, Singles = 0, Notices = 0, Posted = 0, Focused = 0;

protected:
    void SetHintText(const QString &hint) override { HintText = hint; }

private:
    // Entries read "name:call". Several controls may share one journal, which then shows the order
    // of calls among them; without a journal only the counters run.
    void Log(const QString &what)
    {
        if (Journal)
            Journal->append(Name + QLatin1Char(':') + what);
    }
};

class TTestTable : public QObject, public TQXDBTable {
    Q_OBJECT
public:
    explicit TTestTable(QObject *owner = nullptr) : QObject(owner) {}
    // Leaves the record while this object is still complete, so the record keeps no pointer to a
    // destroyed table.
    ~TTestTable() override { SetQXDBRecord(nullptr); }
    TCustomQXDBRecord *QXDBRecord() const override { return FRecord.data(); }
    void SetQXDBRecord(TCustomQXDBRecord *record) override
    {
        // Setting the same record again must not register the table twice.
        if (record == FRecord.data())
            return;
        // The pointer turns null when the record is destroyed first, and then there is nothing to
        // unregister from.
        if (TCustomQXDBRecord *old = FRecord.data())
            old->UnregisterTable(this);
        FRecord = record;
        if (record)
            record->RegisterTable(this);
    }
    bool VisibleAsRecord() const override { return FVisibleAsRecord; }
    void SetVisibleAsRecord(bool value) { FVisibleAsRecord = value; }
    void SetVisible(bool value) override { Shown = value; ++VisibleCalls; }
    void InvalidateViews() override { ++Invalidates; }
    void ResetViews() override { ++Resets; }

    bool Shown = true;
    int VisibleCalls = 0, Invalidates = 0, Resets = 0;

private:
    QPointer<TCustomQXDBRecord> FRecord;
    bool FVisibleAsRecord = false;
};

// A field with a text value; empty text shows as no value.
class TTestTextField : public TQXField {
    Q_OBJECT
public:
    explicit TTestTextField(QObject *owner = nullptr, int kind = QXDataKind::String) : TQXField(owner), Kind(kind) {}
    int GetDataKind() const override { return Kind; }
    QVariant GetAsVariant() override
    {
        // An empty value marks the field as showing a default, which is how a reader of the
        // variant learns that there is no value.
        if (Value.isEmpty())
            ChangeState(QXFieldState::DefaultShown, true);
        return Value;
    }
    void SetAsVariant(const QVariant &value) override;
    void SetAsString(const QString &value) override
    {
        // Throws before the value is touched, so a failed set leaves the old text and sends no
        // change.
        if (ThrowOnSet)
            throw Exception(QStringLiteral("set failed"));
        // There is no comparison with the old text, so setting an equal text notifies again.
        Value = value;
        DoChange();
    }
    QString GetAsString() override { return Value; }
    QString GetText() override { return Value; }
    bool IsNull() override { return false; }
    bool GetFormulaEnabled() const override { return Formula; }
    void UpdateFieldFromFormula() override { ++Recalculations; }

    int Kind;
    QString Value;
    bool Formula = false;
    bool ThrowOnSet = false;
    int Recalculations = 0;
};

