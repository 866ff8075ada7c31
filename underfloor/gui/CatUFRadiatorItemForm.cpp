#include "underfloor/gui/CatUFRadiatorItemForm.h"

#include "catalogue/CustomCat.h"
#include "catalogue/gui/CatItemEditors.h"
#include "controls/gui/QXDBCheckBoxes.h"
#include "controls/gui/QXDBComboBoxes.h"
#include "controls/gui/QXDBEdit.h"
#include "controls/gui/QXDBLabels.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/NumberedTexts.h"
#include "records/fields/QXFieldCore.h"
#include "records/record/QXDBRecord.h"
#include "underfloor/CatUFRadiatorItem.h"
#include "underfloor/DMCatUFRadiators.h"
#include "underfloor/gui/UFPictureWindowHooks.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPointer>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

constexpr qint64 KIncompleteConstructionText = 461110;
constexpr qint64 KCalcDataCaption = 461122;    // the group of the calculation's data
constexpr qint64 KCalcResultsCaption = 461123; // the group of its results

// An edit bound to a field of the record, labelled with the field's caption.
TQXDBEdit *BoundEdit(QWidget *parent, QGridLayout *grid, int row, int col, TCustomQXDBRecord *record,
                     const QString &name, QList<QWidget *> &bound, int width = 90)
{
    TCustomQXField *field = record ? record->FindFieldByName(name) : nullptr;
    auto *edit = new TQXDBEdit(parent);
    edit->setObjectName(QStringLiteral("E_") + name.mid(3));
    edit->SetBoundField(field);
    edit->setFixedWidth(width);
    // The caption follows the field (its markup and its visibility).
    auto *label = new TQXDBCaptionLabel(parent);
    label->setObjectName(QStringLiteral("L_") + name.mid(3));
    label->SetBoundField(field);
    label->setMinimumWidth(label->fontMetrics().horizontalAdvance(label->GetLabelText()) + 4);
    grid->addWidget(label, row, col);
    grid->addWidget(edit, row, col + 1, Qt::AlignLeft);
    bound.append(edit);
    return edit;
}

void SetEditColor(TQXDBEdit *edit, qint32 color)
{
    QPalette palette = edit->palette();
    palette.setColor(QPalette::Base, QColor(color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF));
    edit->setPalette(palette);
}

QColor WindowColor() { return QPalette().color(QPalette::Base); }

bool HasWindowColor(const TQXDBEdit *edit) { return edit->palette().color(QPalette::Base) == WindowColor(); }

// A picture window of the drawing half, or an empty frame without one.
QWidget *PictureWindow(QWidget *parent)
{
    if (UFPictureWindowHooks().CreateWindow)
        return UFPictureWindowHooks().CreateWindow(parent);
    return new QWidget(parent);
}

} // namespace

// ------------------------------------------------------------------ preliminary calculations

TF_CatUFRadiatorStandardCalc::TF_CatUFRadiatorStandardCalc(TDM_CatUFRadiators *module, QWidget *parent)
    : QWidget(parent), FModule(module)
{
    setObjectName(QStringLiteral("F_CatUFRadiatorStandardCalc"));
    setWindowTitle(QString::fromUtf8("Obliczenia grzejnika podłogowego"));
    QList<QWidget *> bound;
    auto *data = new QGroupBox(LoadNumberedText(KCalcDataCaption), this);
    auto *dataGrid = new QGridLayout(data);
    int row = 0;
    for (const char *name : {"PF_Ts", "PF_dT", "PF_TiTop", "PF_Tibottom", "PF_T", "PF_Dn"})
        BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QString::fromLatin1(name), bound);
    E_Qo = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Qo"), bound);
    E_F = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_F"), bound);
    E_L = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_L"), bound);
    E_Lcon = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Lcon"), bound);
    auto *border = new TQXDBCheckBox(data);
    border->setObjectName(QStringLiteral("CB_BorderZone"));
    border->SetCaption(QStringLiteral("Randzone"));
    border->SetBoundField(module->R_CalcData->FindFieldByName(QStringLiteral("PF_BorderZone")));
    border->setMinimumSize(border->size());
    dataGrid->addWidget(border, row++, 0, 1, 2);
    BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Tp"), bound);
    E_Qop = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Qop"), bound);
    E_Fp = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Fp"), bound);
    E_Lp = BoundEdit(data, dataGrid, row++, 0, module->R_CalcData, QStringLiteral("PF_Lp"), bound);
    dataGrid->setRowStretch(row, 1);

    auto *results = new QGroupBox(LoadNumberedText(KCalcResultsCaption), this);
    auto *resultGrid = new QGridLayout(results);
    row = 0;
    int col = 0;
    for (const char *name : {"PF_Qtop", "PF_Qtopg", "PF_Qbottom", "PF_Ttop", "PF_Tbottom", "PF_Alfatop",
                             "PF_Alfabottom", "PF_RTop", "PF_RBottom", "PF_G", "PF_dP", "PF_Qoc", "PF_Fc", "PF_Lc",
                             "PF_Qtopb", "PF_Qtopgb", "PF_Ttopb", "PF_Qbottomb", "PF_Tbottomb"}) {
        BoundEdit(results, resultGrid, row++, col, module->R_CalcRes, QString::fromLatin1(name), bound);
        if (row == 11) {
            row = 0;
            col = 2;
        }
    }
    resultGrid->setRowStretch(11, 1);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addWidget(data);
    layout->addWidget(results, 1);

    for (QWidget *widget : bound)
        FEdits.append(static_cast<TQXDBEdit *>(widget));
    for (TQXDBEdit *edit : {E_Qo, E_F, E_L, E_Qop, E_Fp, E_Lp, E_Lcon})
        edit->installEventFilter(this);
    for (TQXDBEdit *edit : FEdits)
        connect(edit, &QLineEdit::textChanged, this, [this] { UpdateDrivings(); });
    // The given quantities as the module keeps them.
    const TQXDBEdit *mainEdits[] = {E_Qo, E_F, E_L};
    EnterMain(const_cast<TQXDBEdit *>(mainEdits[qBound(0, int(module->MainDriving), 2)]));
    const TQXDBEdit *borderEdits[] = {E_Qop, E_Fp, E_Lp};
    EnterBorder(const_cast<TQXDBEdit *>(borderEdits[qBound(0, int(module->BorderDriving), 2)]));
    UpdateDrivings();
}

TF_CatUFRadiatorStandardCalc::~TF_CatUFRadiatorStandardCalc() = default;

void TF_CatUFRadiatorStandardCalc::UpdateControls()
{
    for (TQXDBEdit *edit : FEdits)
        edit->UpdateFromField();
}

bool TF_CatUFRadiatorStandardCalc::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusIn) {
        if (watched == E_Qo || watched == E_F || watched == E_L)
            EnterMain(static_cast<TQXDBEdit *>(watched));
        else if (watched == E_Qop || watched == E_Fp || watched == E_Lp)
            EnterBorder(static_cast<TQXDBEdit *>(watched));
        else if (watched == E_Lcon) // the connection length counts as the length
            EnterBorder(E_Lp);
        UpdateDrivings();
    }
    return QWidget::eventFilter(watched, event);
}

void TF_CatUFRadiatorStandardCalc::EnterMain(TQXDBEdit *edit)
{
    for (TQXDBEdit *e : {E_Qo, E_F, E_L})
        if (e == edit)
            SetEditColor(e, qint32(WindowColor().red() | WindowColor().green() << 8 | WindowColor().blue() << 16));
        else
            SetEditColor(e, KCalculatedColor);
}

void TF_CatUFRadiatorStandardCalc::EnterBorder(TQXDBEdit *edit) { FBorderEntered = edit; }

void TF_CatUFRadiatorStandardCalc::UpdateDrivings()
{
    if (FUpdating || !FModule)
        return;
    FUpdating = true;
    FModule->MainDriving = HasWindowColor(E_F)   ? TUFTrialDriving::Area
                           : HasWindowColor(E_L) ? TUFTrialDriving::Length
                                                 : TUFTrialDriving::Output;
    FModule->BorderDriving = FBorderEntered == E_Fp   ? TUFTrialDriving::Area
                             : FBorderEntered == E_Lp ? TUFTrialDriving::Length
                                                      : TUFTrialDriving::Output;
    FUpdating = false;
}

// ------------------------------------------------------------------ item editor

TF_CatUFRadiatorItem::TF_CatUFRadiatorItem(TDM_CatUFRadiators *module, QWidget *parent)
    : QWidget(parent), FModule(module)
{
    setObjectName(QStringLiteral("F_CatUFRadiatorItem"));
    setWindowTitle(QString::fromUtf8("Aufbau der Fußbodenheizfläche"));
    TQXDBRecord *item = module->R_CatItem();
    auto *header = new QGridLayout;
    BoundEdit(this, header, 0, 0, item, QStringLiteral("PF_Symbol"), FBound, 200);
    BoundEdit(this, header, 1, 0, item, QStringLiteral("PF_Description"), FBound, 420);
    int col = 2;
    for (const char *name : {"PF_Predefinied", "PF_NeedOrder", "PF_Removed", "PF_Visible"}) {
        TCustomQXField *field = item->FindFieldByName(QString::fromLatin1(name));
        if (!field)
            continue;
        auto *box = new TQXDBCheckBox(this);
        box->setObjectName(QStringLiteral("CB_") + QString::fromLatin1(name).mid(3));
        box->SetCaption(field->GetCaption());
        box->SetBoundField(field);
        box->setMinimumSize(box->size());
        header->addWidget(box, 0, col++);
        FBound.append(box);
    }
    header->setColumnStretch(col, 1);

    PC_Main = new QTabWidget(this);
    PC_Main->setObjectName(QStringLiteral("PC_Main"));
    PC_Main->setTabPosition(QTabWidget::South);

    // ---- Konstruktionsdaten
    TS_Construction = new QWidget(PC_Main);
    auto *construction = new QHBoxLayout(TS_Construction);
    auto *fields = new QGridLayout;
    int row = 0;
    for (const char *name : {"PF_UFSystemDisplaySymbol", "PF_UFSystemPipesDisplaySymbol", "PF_UFSystemDn"})
        BoundEdit(TS_Construction, fields, row++, 0, module->R_DatSystem, QString::fromLatin1(name), FBound, 200);
    // The covering is picked from its list.
    if (TCustomQXField *covering = module->R_DatSystem->FindFieldByName(QStringLiteral("PF_UFSystemFloorCovering"))) {
        auto *combo = new TQXDBLookUpComboBox(TS_Construction);
        combo->setObjectName(QStringLiteral("CB_UFSystemFloorCovering"));
        combo->SetBoundField(covering);
        combo->setFixedWidth(200);
        fields->addWidget(new QLabel(covering->GetCaption(), TS_Construction), row, 0);
        fields->addWidget(combo, row++, 1, Qt::AlignLeft);
        FBound.append(combo);
    }
    BoundEdit(TS_Construction, fields, row++, 0, module->R_DatSystem, QStringLiteral("PF_UFSystemFloorCoveringResistance"),
              FBound, 200);
    BoundEdit(TS_Construction, fields, row++, 0, item, QStringLiteral("PF_DefLocation"), FBound, 200);
    auto *layers = new QGroupBox(QStringLiteral("Schichten"), TS_Construction);
    auto *layerGrid = new QGridLayout(layers);
    int layerRow = 0;
    for (const char *layer : {"Screed", "Board", "Insulation", "DPC", "Ceiling"}) {
        const QString base = QStringLiteral("PF_UFSystem") + QString::fromLatin1(layer);
        BoundEdit(layers, layerGrid, layerRow, 0, module->R_DatSystem, base + QStringLiteral("DisplaySymbol"), FBound,
                  140);
        BoundEdit(layers, layerGrid, layerRow++, 2, module->R_DatSystem, base + QStringLiteral("D"), FBound, 70);
    }
    fields->addWidget(layers, row++, 0, 1, 2);
    fields->setRowStretch(row, 1);
    construction->addLayout(fields);
    SmallPicture = PictureWindow(TS_Construction);
    SmallPicture->setObjectName(QStringLiteral("SmallPicture"));
    SmallPicture->setMinimumSize(320, 220);
    construction->addWidget(SmallPicture, 1);
    PC_Main->addTab(TS_Construction, QStringLiteral("Konstruktionsdaten"));

    // ---- Vorläufige Berechnungen, made when first entered
    TS_Calc = new QWidget(PC_Main);
    new QVBoxLayout(TS_Calc);
    PC_Main->addTab(TS_Calc, QString::fromUtf8("Vorläufige Berechnungen"));
    // ---- Dokumentation
    TS_Documents = new QWidget(PC_Main);
    PC_Main->addTab(TS_Documents, QStringLiteral("Dokumentation"));
    // ---- Zeichnung
    TS_Picture = new QWidget(PC_Main);
    auto *pictureLayout = new QVBoxLayout(TS_Picture);
    LargePicture = PictureWindow(TS_Picture);
    LargePicture->setObjectName(QStringLiteral("LargePicture"));
    pictureLayout->addWidget(LargePicture);
    PC_Main->addTab(TS_Picture, QStringLiteral("Zeichnung"));

    PC_Main->setTabVisible(tsCalc, false);
    PC_Main->setTabVisible(tsDocuments, false);
    PC_Main->setCurrentIndex(tsConstruction);
    connect(PC_Main, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == FPage)
            return;
        if (index == tsCalc) {
            TCatUFRadiatorItem *current = FModule ? FModule->CurrentConstruction() : nullptr;
            if (!current || !current->CanCalc()) {
                // The tab stays where it was.
                const QSignalBlocker blocker(PC_Main);
                PC_Main->setCurrentIndex(FPage);
                ErrorBox(KIncompleteConstructionText);
                return;
            }
        }
        FPage = index;
        PageEntered(index);
    });

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 6);
    layout->addLayout(header);
    layout->addSpacing(6);
    layout->addWidget(PC_Main, 1);
    resize(980, 600);
    UpdateControls();
}

TF_CatUFRadiatorItem::~TF_CatUFRadiatorItem() = default;

bool TF_CatUFRadiatorItem::SelectPage(int index)
{
    PC_Main->setCurrentIndex(index);
    return PC_Main->currentIndex() == index;
}

void TF_CatUFRadiatorItem::ShowItem(TCatUFRadiatorItem *construction)
{
    if (FModule)
        FModule->LinkConstruction(construction);
    if (UFPictureWindowHooks().ShowConstruction) {
        UFPictureWindowHooks().ShowConstruction(SmallPicture, construction);
        UFPictureWindowHooks().ShowConstruction(LargePicture, construction);
    }
    UpdateControls();
}

void TF_CatUFRadiatorItem::PageEntered(int index)
{
    if (index != tsCalc || !FModule)
        return;
    if (!StandardCalc) {
        StandardCalc = new TF_CatUFRadiatorStandardCalc(FModule, TS_Calc);
        TS_Calc->layout()->addWidget(StandardCalc);
        // The new edits show their fields before the calculation posts them.
        StandardCalc->UpdateControls();
    }
    // The calculation DN becomes the pipe's first when the pipe lacks it; then the calculation.
    if (TCatUFRadiatorItem *current = FModule->CurrentConstruction())
        FModule->LinkConstruction(current);
    StandardCalc->UpdateControls();
}

void TF_CatUFRadiatorItem::UpdateControls()
{
    for (QWidget *widget : FBound) {
        if (auto *e = qobject_cast<TQXDBEdit *>(widget))
            e->UpdateFromField();
        else if (auto *c = qobject_cast<TQXDBCheckBox *>(widget))
            c->UpdateFromField();
        else if (auto *combo = qobject_cast<TQXDBLookUpComboBox *>(widget))
            combo->UpdateFromField();
    }
}

void InstallUFRadiatorItemForms(TDM_CatUFRadiators &module)
{
    QPointer<TDM_CatUFRadiators> moduleRef(&module);
    LinkCatItemForms(*module.Cat(), *module.R_CatItem());
    module.Cat()->OnGetFormEx = [moduleRef](QObject *, qint32, QObject *&form, TCatItem *item) {
        form = nullptr;
        auto *construction = dynamic_cast<TCatUFRadiatorItem *>(item);
        if (!moduleRef || !construction)
            return;
        QObject *shown = moduleRef->Cat()->GetItemForm();
        auto *editor = qobject_cast<TF_CatUFRadiatorItem *>(shown);
        if (!editor) {
            delete shown;
            editor = new TF_CatUFRadiatorItem(moduleRef);
            QObject::connect(moduleRef.data(), &QObject::destroyed, editor, [editor] { delete editor; });
        }
        editor->ShowItem(construction);
        form = editor;
    };
}
