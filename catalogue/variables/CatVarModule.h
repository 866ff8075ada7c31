#pragma once
// The records of the variables window: the variable catalogue being shown (not owned), the
// variable record R_CatItem (symbol, value with its formula, description) and the table TD_Var of
// the catalogue's variables. Predefined variables are read-only and cannot be deleted; a symbol
// must follow the symbol rule and be unique along the catalogue's chain.
#include <QObject>
#include <QPointer>

class TDBTabData;
class TPropertyFloatField;
class TPropertyStringField;
class TQXDBRecord;
class TVarCat;

class TDM_CatVar : public QObject {
    Q_OBJECT
public:
    explicit TDM_CatVar(QObject *owner = nullptr);
    ~TDM_CatVar() override;

    TQXDBRecord *R_CatItem = nullptr;
    TQXDBRecord *R_CalcParams = nullptr;
    TPropertyStringField *PF_DisplaySymbol = nullptr;
    TPropertyFloatField *PF_Value = nullptr;
    TPropertyStringField *PF_Description = nullptr;
    TDBTabData *TD_Var = nullptr;

    TVarCat *VarCat() const;
    // Remembers the catalogue, clears the table's change flag, gives the symbol column its caption
    // ("Sym." below six characters) and width, and the value field the catalogue's decimals and range.
    void SetVarCat(TVarCat *cat);

    // The cell style of a variable's fields: read-only for predefined variables.
    static constexpr char16_t KPredefinedCellStyle = u'D';

private:
    QPointer<QObject> FCat;
};

// The program's variables module, created at start-up; none before.
TDM_CatVar *DM_CatVar();
