#pragma once
// The catalogues' services for the edit controls and tab strips: symbols, glyphs and pictures of
// items, the selection windows and the user variables.
#include "controls/CatalogueServices.h"

class TControlCatalogueServices : public TCatalogueServices {
public:
    bool IsVarCat(const QObject *cat) const override;
    QString CatCaption(const QObject *cat) const override;
    QObject *CatOfLookUp(const TCustomLookUp *lookUp) const override;
    bool HasItemWithSymbol(QObject *cat, const QString &symbol) const override;
    QPixmap ItemGlyph(QObject *cat, const QString &symbol) const override;
    TLinesItem *PictureItemBySymbol(QObject *cat, const QString &symbol) const override;
    bool SelectCatVariable(QObject *cat, QWidget *control, const QString &text, TTextSetter setText) override;
    bool ExecuteSelectDlg(QObject *cat, const QString &text, TTextSetter setText) override;
    bool PopupCatLookUpList(QObject *cat, QObject *control, const QString &text, TTextSetter setText) override;
    bool VarTextToNumber(QObject *cat, const QString &text, double &value, QString &error) const override;
    bool VarCheckValueRange(QObject *cat, const QString &text, double min, double max) const override;
};

// Installs the catalogues' services for the controls (start-up).
void InstallControlCatalogueServices();
