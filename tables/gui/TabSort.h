#pragma once
// The table sort dialog: the sort column picked from the list of the table's columns. The table
// shows it modally.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QLabel;
class QPushButton;
class TCustomItemViewFormat;
class TCustomTabData;
class TLookUpListBox;

class TF_TabSort : public TdxBar_Form {
    Q_OBJECT
public:
    // Format none: the table's view format (made and prepared when the table has none).
    TF_TabSort(QObject *owner, TCustomItemViewFormat *format, TCustomTabData *table);
    ~TF_TabSort() override;

    TCustomItemViewFormat *Format = nullptr;
    QPointer<TCustomTabData> Table;
    // The key when the dialog opened or was last applied.
    qint32 OldKey = 0;
    QLabel *CaptionGlyph = nullptr;
    QLabel *QXDBCaptionLabel1 = nullptr;
    TLookUpListBox *LB_SortKey = nullptr;
    QPushButton *Btn_apply = nullptr;
    QPushButton *Btn_Ok = nullptr;
    QPushButton *BitBtn2 = nullptr;
    QPushButton *BitBtn1 = nullptr;

    // Writes the chosen key; a key that differs from OldKey re-sorts the table (format change 8).
    void Btn_applyClick();

protected:
    void closeEvent(QCloseEvent *event) override;
};
