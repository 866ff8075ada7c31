#pragma once
// One element slot of an automation system: an element type, a caption, the symbol of an element
// of the automation element catalogue and whether it is the default element of its type. The
// element is looked up by symbol whenever it is needed, so nothing dangles after the element
// catalogue is read again.
//
// Stream (inside a system, no class code): Typ (int32), D_Caption (string), the element reference
// (string: the element's symbol, a TAB and its display symbol when they differ; D_Symbol without
// an element; reading keeps the part before the first TAB), D_DefaultElement (byte).
#include "lib/items/LinesItem.h"

class TCustomAutomationSystemElementItem;

class TAutomationSystemElementItem : public TLinesItem {
    Q_GADGET
    Q_PROPERTY(qint32 Typ READ GetTyp WRITE SetTyp)
    Q_PROPERTY(QString D_Caption READ GetD_Caption WRITE SetD_Caption)
    Q_PROPERTY(QString Caption READ GetCaption)
    Q_PROPERTY(QString Description READ GetDescription)
    Q_PROPERTY(QString D_Symbol READ GetD_Symbol WRITE SetD_Symbol)
    Q_PROPERTY(QString Symbol READ GetD_Symbol WRITE SetD_Symbol)
    Q_PROPERTY(QString DisplaySymbol READ GetDisplaySymbol)
    Q_PROPERTY(bool Matched READ GetMatched WRITE SetMatched)
    Q_PROPERTY(QString TypOpis READ GetTypOpis)
    Q_PROPERTY(bool D_DefaultElement READ GetDefaultElement WRITE SetDefaultElement)
    Q_PROPERTY(bool DefaultElement READ GetDefaultElement WRITE SetDefaultElement)
    ZRG_LINES_ITEM()
public:
    // Bytes of a stored slot with empty texts.
    static constexpr qint64 KMinStoredSize = 4 + 2 + 2 + 1;

    TAutomationSystemElementItem();
    ~TAutomationSystemElementItem() override;

    QString GetD_Caption() const { return FD_Caption; }
    void SetD_Caption(const QString &value) { FD_Caption = value; }
    // The element's description; empty without an element.
    QString GetCaption() const { return GetDescription(); }
    QString GetDescription() const;
    QString GetD_Symbol() const { return FD_Symbol; }
    // Stores the text as it is given.
    void SetD_Symbol(const QString &value) { FD_Symbol = value; }
    QString GetSymbol() const override { return FD_Symbol; }
    void SetSymbol(const QString &value) override { FD_Symbol = value; }
    // The element's display symbol, else Symbol.
    QString GetDisplaySymbol() const override;
    bool GetMatched() const;
    void SetMatched(bool value);
    // The slot's type, else the element's.
    qint32 GetTyp() const override;
    void SetTyp(qint32 value) override { FTyp = value; }
    qint32 GetD_Typ() const { return FTyp; }
    // The caption of the element's type; empty without an element.
    QString GetTypOpis() const;
    bool GetDefaultElement() const { return FDefault; }
    void SetDefaultElement(bool value) { FDefault = value; }

    // The element of the symbol in the current element catalogue; none without.
    TCustomAutomationSystemElementItem *GetElement() const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    qint32 FTyp;
    QString FD_Caption, FD_Symbol;
    bool FDefault = false;
};
