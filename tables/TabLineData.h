#pragma once
// A table line in cell form: the line text split at its separators, each cell parsed as a
// number where it reads as one.
#include "controls/LinesDataSource.h"

class TTabCelData : public TCustomCelData {
public:
    QString Text;
    qint32 Decimals = 0;
    double Value = -1e17;
    quint8 Alignment = 0; // 0 text, 1 number, 2 header cell
    quint32 BackColor = LineColors::clWhite;

    // Stores the text and reads it as a number (decimal point, leading blanks, nothing after).
    void AssignText(const QString &text);

    quint8 GetAlignment() const override { return Alignment; }
    qint32 GetWidth() const override { return qint32(Text.size()); }
    qint32 GetDecimals() const override { return Decimals; }
    quint32 GetFontColor() const override { return 0; }
    quint32 GetBackColor() const override;
    QString GetText() const override;
    void GetValue(QVariant &value) const override { value = GetText(); }
};

class TTabLineData : public TCustomLineData {
public:
    TCustomCelData *AddCell() override;
    TTabCelData *TabCell(int i) const { return static_cast<TTabCelData *>(Cell(i)); }
};

// Reads a cell text as a number: decimal point, leading blanks allowed, nothing after the number.
bool ReadCellNumber(const QString &text, double &value);
