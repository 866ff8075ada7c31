#pragma once
// Diagnostics: the numbered messages that checks report, their levels, their record in the
// diagnostics file ".zre", and the writers that receive them. Checks write to the current writer
// and read back the worst level reached; levels 4 and 8 stop the caller.
//
// The references of a diagnostic: Ref1 the item concerned (-1 none), Ref2 the row or position of
// a sub-item (-1 none for field errors), Ref3 the key of the field that raised it, Ref4 the
// caller's number. A field error of a check for another item (CheckItemValue) carries that item's
// four numbers in Ref1 to Ref4 instead. The writer's CurrentItemIdent and CurrentRow are its
// Ref1Override and Ref2Override. The cause of a field error (the last check result) takes its
// parameters from the ends of the parameter lists, so a caller's unconsumed texts never shift it;
// the out-of-range cause reads the entered number as its first real.
//
// Checks (CheckItem, CheckItemResults, CheckBy, and TErrorsWriterScope for a bracket of one's own)
// make their writer current, set InCheck and restore both on every exit. The program-wide start-up
// writer is a TCalcErrorsWriter without a file. The whole-project calculation collects its
// diagnostics in memory; the diagnostics module then stores them into "<project>.zre" through a
// file writer (StoreItem).
#include "lib/messages/CheckResult.h"
#include "records/values/MsgLevels.h"

#include <QVariantList>
#include <functional>
#include <memory>
#include <vector>

class TFileVerInfo;
class TLinesItem;
class TObjectStream;

// ---- levels: code 0..8 of a diagnostic, "error level" (worst code - 1) of an item

constexpr int KMaxLevelCode = 8;
// Class of an effective level code: 3 and 7 serious warnings, 4 and 8 fatal errors, 6 warnings.
TMsgLevel MsgLevelOfCode(int code);
// Colour (0x00BBGGRR) of a level code; white outside 0..8.
quint32 LevelCodeColor(int code);
// Name of a level code ("Kritischer Fehler"); "Keine Fehler" outside 0..8.
QString LevelCodeName(int code);
// The error level an item gets from a writer's worst code: code - 1, undefined for 0.
qint32 ErrorLevelOfWorst(int worstCode);
// Colour of an item error level (that of code level + 1), lightened for the error-level field:
// +150 per channel, +50 for the serious-warning colour, each clamped to 255.
quint32 ErrorLevelColor(qint32 errorLevel);
quint32 LightenedLevelColor(quint32 color);

// Texts of the no-errors notices.
constexpr qint32 KNoErrorsNotice = 68826;
constexpr qint32 KNoErrorsFileNotice = 265433;
constexpr qint32 KNoImportErrorsNotice = 68827;

// The diagnostics file: "ZRG--ERR2.00" (written) and "ZRG--ERR1.00" (still read; its record has no
// level byte and no Ref4).
TFileVerInfo &ErrorsFileVerInfo();

// ---- one diagnostic

class TErrorItem : public TParamsObject {
public:
    enum TFlag : qint16 { efReserved = 1, efChecked = 2, efNumbered = 4, efCheckable = 8 };
    static constexpr qint16 KDefaultFlags = efReserved | efNumbered | efCheckable;
    static constexpr quint16 KNoErrNo = 0xFFFF;

    TErrorItem();
    explicit TErrorItem(qint32 msgId);
    // The numbered form.
    TErrorItem(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId);
    // A notice with a help context.
    static std::unique_ptr<TErrorItem> WithHelp(qint32 msgId, qint32 helpContext);

    qint32 MsgId() const { return Code(); }
    void SetMsgId(qint32 id) { SetCode(id); }
    qint32 CauseId() const { return SecondCode; }
    void SetCauseId(qint32 id) { SecondCode = id; }

    qint32 Ref1 = -1;
    quint16 ErrNo = KNoErrNo;
    qint32 Ref2 = 0;
    qint32 Ref3 = 0;
    qint32 Ref4 = -1;
    qint32 HelpContext = 0;
    qint16 Flags = KDefaultFlags;
    quint16 Depth = 0;
    quint8 Level = 0; // 0: the level of MsgId

    // The references under the names the records use.
    qint32 ItemIdent() const { return Ref1; }
    qint32 Row() const { return Ref2; }
    qint32 FieldKey() const { return Ref3; }
    qint32 Number() const { return Ref4; }

    // Effective level code: Level, else that of MsgId; 4 reads as 8.
    int GetLevel() const;
    TMsgLevel GetMsgLevel() const { return MsgLevelOfCode(GetLevel()); }
    quint32 GetLevelColor() const { return LevelCodeColor(GetLevel()); }
    bool IsNoErrorsNotice() const;
    bool IsChecked() const { return (Flags & efChecked) != 0; }
    bool IsNumbered() const { return (Flags & efNumbered) != 0; }
    bool IsCheckable() const { return (Flags & efCheckable) != 0; }
    bool HasHelp() const { return HelpContext != 0; }
    void SetChecked(bool on);
    void SetFlag(TFlag flag, bool on);

    // The message with its parameters, then the cause with the parameters at the end of the lists.
    QString GetText() const override;
    // The cause's part of the text alone (empty without a cause).
    QString CauseText() const;
    void CopyTo(std::unique_ptr<TParamsObject> &target) const override;
    std::unique_ptr<TErrorItem> Copy() const;

    // The record of the diagnostics file.
    void Store(TObjectStream &stream) const;
    static std::unique_ptr<TErrorItem> Load(TObjectStream &stream);

private:
    void CauseStart(TParamIndexes &start, QString &templ) const;
};

using TErrorItemList = std::vector<std::unique_ptr<TErrorItem>>;

// ---- writers

class TCustomErrorsWriter {
public:
    TCustomErrorsWriter();
    virtual ~TCustomErrorsWriter();
    TCustomErrorsWriter(const TCustomErrorsWriter &) = delete;
    TCustomErrorsWriter &operator=(const TCustomErrorsWriter &) = delete;

    qint16 Depth = 0;
    quint8 NumberItems = 1;
    quint8 CheckableItems = 1;
    quint8 Enabled = 1;
    quint8 HasOutput = 0;
    quint8 FromCheckResult = 0;
    // Containers file their parts' diagnostics under themselves while these are set.
    quint16 ErrNoOverride = 0;
    qint32 Ref1Override = -1;
    qint32 Ref2Override = -1;
    qint32 MsgIdOverride = -1;
    qint32 Ref4Override = -1;
    // The diagnostic being built.
    std::unique_ptr<TErrorItem> Item;

    // The worst effective level committed since the last Reset.
    virtual quint8 GetWorstLevel() const { return FWorstLevel; }
    quint8 WorstLevel() const { return GetWorstLevel(); }
    void SetWorstLevel(quint8 level) { FWorstLevel = level; }
    virtual bool Open(const QString &fileName) { return false; }
    virtual bool Close(bool backup) { return false; }
    virtual void Reset();
    bool HasFieldErrors() const { return FHasFieldErrors; }

    // The context the records and project parts set around item checks: the item and the row.
    qint32 &CurrentItemIdent = Ref1Override;
    qint32 &CurrentRow = Ref2Override;

    // ---- checks: each answers the worst level code afterwards
    int CheckItem(TLinesItem *item, bool clearFirst);
    int CheckItemResults(TLinesItem *item, bool clearFirst);
    int CheckBy(bool clearFirst, const std::function<void(void *data, TCustomErrorsWriter &writer)> &proc,
                void *data = nullptr);

    // ---- adding
    void AddMsg(qint32 msgId, const QString &text);
    void AddMsg2(qint32 msgId, const QString &text1, const QString &text2);
    void AddTextMsg(qint32 ref1, const QString &formatText, const QVariantList &args, quint8 level);
    void AddError(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId);
    void AddItemErrorFmt(quint16 errNo, qint32 ref1, qint32 msgId, const QVariantList &args);
    void AddItemErrorAt(quint16 errNo, qint32 ref1, qint32 msgId, const TSymbolParam &symbol);
    void AddErrorAt(quint16 errNo, qint32 ref1, qint32 msgId, const TSymbolParam &symbol, const QVariantList &args);
    void AddErrorFmt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const QVariantList &args);
    // The same at a level of its own (instead of the message's).
    void AddErrorFmtAtLevel(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                            const QVariantList &args, quint8 level);
    void AddErrorAtFmt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const TSymbolParam &symbol,
                       const QVariantList &args);
    void AddErrorText(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const QString &text);
    void AddErrorText2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const QString &text1,
                       const QString &text2);
    void AddErrorTextReal(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const QString &text,
                          double x);
    void AddErrorTextReals2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const QString &text,
                            double x1, double x2);
    void AddErrorTextReals3(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, const QString &text,
                            double x1, double x2, double x3);
    void AddErrorText2Reals3(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                             const QString &text1, const QString &text2, double x1, double x2, double x3);
    void AddFieldErrorFmt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                          const QVariantList &args, const QString &fieldText);
    void AddFieldErrorAt(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                         const TSymbolParam &symbol, const QVariantList &args, const QString &fieldText);
    void AddFieldErrorAt2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                          const TSymbolParam &symbol1, const TSymbolParam &symbol2, const QVariantList &args,
                          const QString &fieldText);
    void AddFieldErrorText2(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId,
                            const QString &text1, const QString &text2);

    // ---- what the value fields call: the caller's number and the field key go into Ref4 and Ref3,
    // Ref1 and Ref2 (item, row) come from the context; a nonzero Code becomes the error number.
    void AddFieldError(qint32 msgId, qint32 code, const QString &text, const QString &param, qint32 number,
                       qint32 fieldKey, qint32 reserved = 0);
    void AddFieldErrorFmt(qint32 msgId, qint32 code, const QString &text, const QVariantList &args, qint32 number,
                          qint32 fieldKey, qint32 reserved = 0);
    void AddFieldErrorSymbol(qint32 msgId, qint32 code, const QString &text, const QVariantList &args,
                             const TSymbolParam &symbol, qint32 fieldKey, qint32 number);
    void AddFieldErrorSymbols(qint32 msgId, qint32 code, const QString &text, const QVariantList &args,
                              const TSymbolParam &symbol1, const TSymbolParam &symbol2, qint32 fieldKey,
                              qint32 number);
    // A field error about another item: its four numbers in Ref1 to Ref4.
    void AddFieldErrorOfItem(qint32 msgId, qint32 code, const QString &text, const QVariantList &args,
                             const TSymbolParam &symbol, qint32 n1, qint32 n2, qint32 n3, qint32 n4);
    // A message of the engines: no error number, the field key (0 none) in Ref3.
    void AddErrorFmt(qint32 msgId, const QVariantList &args, qint32 fieldKey = 0);

protected:
    // Delivers Item (the writer takes it over).
    virtual void Commit() = 0;
    // Overrides in their order: MsgId, Ref1, ErrNo (above 0), Ref2, Ref4.
    void ApplyOverrides(TErrorItem &item) const;
    void RaiseWorstLevel(const TErrorItem &item);
    quint8 FWorstLevel = 0;

private:
    void Begin(std::unique_ptr<TErrorItem> item);
    void BeginNumbered(quint16 errNo, qint32 ref1, qint32 ref2, qint32 ref3, qint32 msgId, bool fromCheck);
    void AddText(const QString &text);
    void AddArgs(const QVariantList &args);
    void Finish();
    void CompleteFromCheckResult(TErrorItem &item) const;
    int RunCheck(bool clearFirst, const std::function<void()> &run);

    bool FHasFieldErrors = false;
};

// Collects diagnostics into a list (not owned when given; else the writer's own) while a check
// runs; outside a check each diagnostic is shown in an error box.
class TErrorsWriter : public TCustomErrorsWriter {
public:
    explicit TErrorsWriter(TErrorItemList *items = nullptr);
    ~TErrorsWriter() override;

    TErrorItemList &Items() const { return *FItems; }
    int Count() const { return int(FItems->size()); }
    TErrorItem *Item(int index) const;
    quint8 GetWorstLevel() const override;
    void Reset() override;
    // Reset under the name the records' tests use.
    void Clear() { Reset(); }

protected:
    void Commit() override;

private:
    TErrorItemList FOwnItems;
    TErrorItemList *FItems;
};

// Writes diagnostics into a diagnostics file while the whole-project calculation runs; otherwise
// shows each in an error box. The file is put in place by Close, the safe way.
class TCalcErrorsWriter : public TCustomErrorsWriter {
public:
    TCalcErrorsWriter();
    ~TCalcErrorsWriter() override;

    QString FileName;
    QString TempName;
    bool IsOpen() const { return FStream != nullptr; }

    // A read-only file: 69020, no file open, false.
    bool Open(const QString &fileName) override;
    // Moves the new file onto FileName (the old one becomes the backup when Backup); the old file
    // stays until the new one is in place and nothing is deleted on failure (69020).
    bool Close(bool backup) override;
    void Reset() override {}
    // Stores a diagnostic kept elsewhere into the open file (nothing without one).
    void StoreItem(const TErrorItem &item);

protected:
    void Commit() override;

private:
    std::unique_ptr<TObjectStream> FStream;
};

// ---- program-wide state

// The writer that checks of fields and records write to: the one made current (TErrorsWriterScope),
// else the program-wide writer. Every diagnostic carries the field key, so GoToErrorItem finds the
// field again.
TCustomErrorsWriter *GetCurrentErrorsWriter();
// Makes Writer current (none: the program-wide writer); answers the previous one.
TCustomErrorsWriter *SetCurrentErrorsWriter(TCustomErrorsWriter *writer);
// The start-up writer (a file writer with no file open).
TCustomErrorsWriter &ProgramErrorsWriter();
bool &InCheck();

// A check bracket: makes a writer current and sets InCheck for its lifetime; both come back after.
class TErrorsWriterScope {
public:
    explicit TErrorsWriterScope(TCustomErrorsWriter *writer)
        : FPrevious(SetCurrentErrorsWriter(writer)), FInCheck(InCheck())
    {
        InCheck() = true;
    }
    ~TErrorsWriterScope()
    {
        InCheck() = FInCheck;
        SetCurrentErrorsWriter(FPrevious);
    }
    TErrorsWriterScope(const TErrorsWriterScope &) = delete;
    TErrorsWriterScope &operator=(const TErrorsWriterScope &) = delete;

private:
    TCustomErrorsWriter *FPrevious;
    bool FInCheck;
};
