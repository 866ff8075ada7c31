#pragma once
// The table format dialog: the table's view format in the view-format editor, one column per
// output device; it stays open beside the table and applies every change at once. At most one
// is open in the program. The table opens it (and the modal sort dialog) through its dialog hooks,
// which RegisterTablesWindows fills. The editor leaves out nodes hidden in the dialog and lets nodes
// marked iv_DontAddSelf lend their place to their children; it shows only the device columns the
// view-format module shows.
#include "controls/gui/forms/BarForm.h"

#include <QPointer>

class QPushButton;
class QTimer;
class TCustomItemViewFormat;
class TCustomTabData;
class TF_VisibilityFormat;
class TTabViewFormat;

class TF_TabFormat : public TdxBar_Form {
    Q_OBJECT
public:
    // Format none: the table's view format, made and prepared for the dialog when it has none.
    TF_TabFormat(QObject *owner, TCustomItemViewFormat *format, TCustomTabData *table);
    ~TF_TabFormat() override;

    TF_VisibilityFormat *Editor = nullptr;
    TCustomItemViewFormat *Format = nullptr;
    QPointer<TCustomTabData> Table;
    QWidget *Panel1 = nullptr;
    QPushButton *BitBtn1 = nullptr;
    QPushButton *Btn_Close = nullptr;
    QTimer *FocusTimer = nullptr;

    void Btn_applyClick();
    void RepaintTree();

protected:
    void closeEvent(QCloseEvent *event) override;
    bool event(QEvent *event) override;
};

// Gives a table the view format the format and sort dialogs show: the body node lends its
// children to the root, the legend is hidden, and the sort key, header and units nodes only show
// when the table offers them.
void PrepareTableFormatForDialog(TCustomTabData &table);
// The window caption, ":  " and the table's caption as plain text.
QString TableDialogCaption(const QString &caption, const TCustomTabData &table);

// Installs the format dialog (beside the table, one per table) and the modal sort dialog as the
// tables' dialogs.
void InstallTableFormatDialogs();
