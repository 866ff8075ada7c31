#pragma once
// What the diameter pull-down of a connection field offers: the connection types on the left and,
// for the type chosen, the sizes it allows on the right, and the text a pick hands back ("AG 15 ",
// "AG " for the empty size, "AG" for the type alone). The type list is a filtered copy of the
// connection types: the copper kinds are never offered, the pipe-size kinds only with a pipe.
#include <QList>
#include <QString>
#include <QStringList>

class TCatPipeItem;

class TDnPullDownLists {
public:
    struct TTypeRow {
        qint32 Code; // the undefined integer for the row without a type
        QString Caption;
        QString Hint;
        qint32 Glyph;
    };

    // The inch texts of the nominal sizes come from the pipe catalogue module when one is there.
    TDnPullDownLists();
    explicit TDnPullDownLists(const QStringList &inchTexts);

    // Keeps the pipe (none allowed) and rebuilds the type rows; the selection is cleared.
    void SetPipe(const TCatPipeItem *pipe);
    const TCatPipeItem *Pipe() const { return FPipe; }
    const QList<TTypeRow> &Types() const { return FTypes; }

    // Reads the text as a connection with the pipe and selects its type; the row without a type,
    // none or a type not offered selects the type last taken alone. A text equal to the last one
    // given (and not blank) changes nothing: answers false then.
    bool SetText(const QString &text);
    // -1 when none.
    int Selected() const { return FSelected; }
    qint32 SelectedCode() const;
    void Select(int row);

    // The sizes of the selected type, the empty entry first, and the number of list columns.
    const QStringList &Sizes() const { return FSizes; }
    int Columns() const { return ColumnsFor(int(FSizes.size())); }

    // The caption of the selected type, a blank and the size entry cut before its first "-".
    QString ChosenText(const QString &sizeEntry) const;
    // The caption alone; the type is remembered for the next opening.
    QString TypeOnlyText();

    // The empty entry and the sizes of a type code (the pipe's rows for the pipe-size kinds;
    // a nominal size beyond the inch texts shows its DN alone).
    static QStringList SizesForType(qint32 code, const TCatPipeItem *pipe, const QStringList &inchTexts);
    // 1 below 13 entries, 2 below 25, else 3.
    static int ColumnsFor(int entries) { return entries < 13 ? 1 : entries < 25 ? 2 : 3; }
    // "15 - 1/2" gives "15 ".
    static QString CutSizeEntry(const QString &entry);
    // The type taken alone last (program-wide; none at start).
    static qint32 RememberedCode();
    static void SetRememberedCode(qint32 code);

private:
    int RowOfCode(qint32 code) const;
    void FillSizes();

    const TCatPipeItem *FPipe = nullptr;
    QStringList FInchTexts;
    QList<TTypeRow> FTypes;
    QStringList FSizes;
    QString FLastText;
    int FSelected = -1;
};
