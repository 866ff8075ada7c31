#pragma once
// One element slot of a manufacturer's underfloor system: an element type and, once chosen, an
// element of the element catalogue by its symbol. The element is looked up by symbol whenever it
// is needed, so nothing dangles after the element catalogue is read again.
//
// Stream (inside a system, no class code): Typ (int32), D_Caption (string), the element reference
// (string: the element's symbol, a TAB and its display symbol when they differ; D_Symbol without
// an element; reading keeps the part before the first TAB), D_Count (8-byte real), Predefined
// (byte).
#include "lib/items/LinesItem.h"

class TCustomCatElementMatItem;

class TUFSystemElementItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(QString D_Caption READ GetD_Caption WRITE SetD_Caption)
    Q_PROPERTY(QString Caption READ GetCaption)
    Q_PROPERTY(double D_Count READ GetD_Count WRITE SetD_Count)
    Q_PROPERTY(double Count READ GetCount)
    Q_PROPERTY(QString D_Symbol READ GetD_Symbol WRITE SetD_Symbol)
    Q_PROPERTY(QString Symbol READ GetD_Symbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(bool Predefined READ GetPredefined WRITE SetPredefined)
    Q_PROPERTY(bool Matched READ GetMatched WRITE SetMatched)
    ZRG_LINES_ITEM()
public:
    // Bytes of a stored slot with empty texts.
    static constexpr qint64 KMinStoredSize = 4 + 2 + 2 + 8 + 1;

    TUFSystemElementItem();
    ~TUFSystemElementItem() override;

    QString GetD_Caption() const { return FD_Caption; }
    void SetD_Caption(const QString &value) { FD_Caption = value; }
    // D_Caption unless blank with a defined type; then the type's caption, "???" for an unknown one.
    QString GetCaption() const;
    double GetD_Count() const { return FD_Count; }
    void SetD_Count(double value) { FD_Count = value; }
    // 1 when D_Count is undefined and the slot holds anything.
    double GetCount() const;
    QString GetD_Symbol() const { return FD_Symbol; }
    // Chooses the element of a symbol; a predefined slot refuses an element of another type.
    void SetD_Symbol(const QString &value);
    bool GetPredefined() const { return FPredefined; }
    void SetPredefined(bool value) { FPredefined = value; }
    // The slot's type, else the element's.
    qint32 GetTyp() const override;
    void SetTyp(qint32 value) override { FTyp = value; }
    qint32 GetD_Typ() const { return FTyp; }

    // The element of D_Symbol; none without.
    TCustomCatElementMatItem *GetElement() const;
    QString GetDisplaySymbol() const;
    QString GetDescription() const;
    bool GetMatched() const;
    void SetMatched(bool value);
    // The element's visibility; true without an element.
    bool GetElementVisible() const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FD_Caption, FD_Symbol;
    double FD_Count;
    qint32 FTyp;
    bool FPredefined = false;
};
