#pragma once
// The data-bound picture window: shows the block drawing of the catalogue item its field names
// (by the field's text, by the picture reference of its hint, or by its name), drawn through the
// drawing services. The item is looked up again at each paint, so no catalogue item is kept
// between events.
#include "controls/gui/databound/QXDBBinding.h"

#include <QWidget>

class TCustomQXField;
class TLinesItem;

enum class TPictureSymbolSource : quint8 { pss_Text, pss_Hint, pss_Name };

class TQXDBPictureWnd : public QWidget, public TDBValueBinding {
    Q_OBJECT
public:
    explicit TQXDBPictureWnd(QWidget *parent = nullptr);
    ~TQXDBPictureWnd() override;

    void UpdateFromField() override;
    void UpdateControlState() override;
    // Finds the picture again and applies its hint and, with HideIfEmpty, the visibility.
    void RefreshPicture();

    TPictureSymbolSource PictureSymbolSource() const { return FPictureSymbolSource; }
    void SetPictureSymbolSource(TPictureSymbolSource value);
    bool VisibleAsField = true;
    bool HideIfEmpty = false;
    int Margin = 10;
    QColor BorderColor;
    double Scale = 0;
    bool Grayed = false;

    // Whether the last refresh found a drawing to show.
    bool HasPicture() const { return FHasPicture; }
    QString Hint() const { return toolTip(); }

protected:
    void SetHintText(const QString &hint) override { setToolTip(hint); }
    void paintEvent(QPaintEvent *event) override;

private:
    // The block item to draw (looked up anew each time: no item is kept between events); the
    // description of a non-block item found on the way goes to description.
    TLinesItem *FindPicture(QString *description, bool *foundOther) const;
    TPictureSymbolSource FPictureSymbolSource = TPictureSymbolSource::pss_Text;
    bool FHasPicture = false;
};
