/*
 * Gives result modules neutral default behaviour and implements the project record shown with the
 * results. A module that overrides nothing has no printout, stores empty lists and unlinks its
 * records when cleared. The project record sets up its display fields in the constructor, makes
 * itself reachable through DM_ResProject and copies its values from the data project on request.
 */
#include "results/ResultModules.h"

#include "lib/numbers/UndefinedValues.h"
#include "lib/streams/ObjectStream.h"
#include "project/parts/PartFields.h"
#include "project/parts/SimpleProjectParts.h"
#include "records/fields/FloatFields.h"
#include "records/fields/IntegerFields.h"
#include "records/fields/StringFields.h"
#include "records/record/QXDBRecord.h"

#include <QPointer>

namespace {
// A QPointer turns null by itself when the record is destroyed, so the destructor has nothing to
// reset.
QPointer<TDM_CustomResProject> GResProject;

const QString &ProjectNameHint()
{
    static const QString hint = QStringLiteral(
        "Dieses Feld ist für die Eingabe einer kurzen Projektbeschreibung (maximal 50 Zeichen) vorgesehen.");
    return hint;
}
} // namespace

TDM_CustomResItem::TDM_CustomResItem(QObject *owner) : QObject(owner) {}

TDM_CustomResItem::~TDM_CustomResItem() = default;

void TDM_CustomResItem::GetFindText(QString &text) { text = QStringLiteral("FNDTXT_") + GetParamsTreeName(); }

QString TDM_CustomResItem::GetParamsTreeName()
{
    // The text names the object, so a module without its own override can be recognised wherever
    // the name appears, including in the result of GetFindText.
    return QStringLiteral("« BRAK IMPLEMENTACJI: ") + objectName() + QStringLiteral(".GetParamsTreeName »");
}

bool TDM_CustomResItem::PreparePrintout(TReport *, qint32) { return false; }

void TDM_CustomResItem::ClearResultData()
{
    // The search stops at direct children, so records owned by nested objects keep their links.
    for (TCustomQXDBRecord *record : findChildren<TCustomQXDBRecord *>(Qt::FindDirectChildrenOnly))
        record->LinkObjectQuiet(nullptr);
}

// Storing and loading are a pair: a subclass that overrides one must override the other, or the
// reader loses its place in the stream.
void TDM_CustomResItem::StoreResultData(TObjectStream &stream) { TCustomQXDBRecord::StoreEmptyFieldValues(stream); }

void TDM_CustomResItem::LoadResultData(TObjectStream &stream) { TCustomQXDBRecord::SkipEmptyFieldValues(stream); }

void TDM_CustomResItem::LoadViewSettings(TObjectStream &stream) { stream.ReadInteger(); }

void TDM_CustomResItem::StoreViewSettings(TObjectStream &stream) { TCustomQXDBRecord::StoreEmptyFieldValues(stream); }

// ------------------------------------------------------------------ project record

TDM_CustomResProject *DM_ResProject() { return GResProject.data(); }

TDM_CustomResProject::TDM_CustomResProject(QObject *owner) : TDM_CustomResItem(owner)
{
    setObjectName(QStringLiteral("DM_ResProject"));
    CreateProjectRecord(this);
    PF_CalcCounter->SetVisible(false);
    PF_CalcCounter->SetReadOnly(true);
    for (TDataStringField *name : {PF_ProjectName1, PF_ProjectName2}) {
        name->SetHint(ProjectNameHint());
        // The limit equals the 50 characters named in the hint, so the two must be changed
        // together.
        name->SetMaxLength(50);
        name->SetReadOnly(true);
    }
    PF_CreationDateTime->SetHint(QStringLiteral("Erstellungsdatum und Uhrzeit des Projekts."));
    // Clearing useDefaultProc keeps the field's own formatting from replacing the text set here.
    PF_CreationDateTime->OnGetText = [this](TCustomQXField *, QString &text, bool, bool &useDefaultProc) {
        text = CreationDateTimeText();
        useDefaultProc = false;
    };
    PF_DataFileName->SetHint(QStringLiteral("Name der Datei mit Berechnungsdaten"));
    PF_DataFileName->SetReadOnly(true);
    PF_CalcDataTime->SetReadOnly(true);
    FinishPartRecord(R_Data);
    // The record made last becomes the one that DM_ResProject returns.
    GResProject = this;
}

TDM_CustomResProject::~TDM_CustomResProject() = default;

QString TDM_CustomResProject::CreationDateTimeText()
{
    const double value = PF_CreationDateTime->GetAsFloat();
    // A value equal to or below UndefReal counts as not set and gives an empty text instead of a
    // meaningless date.
    return value > UndefReal ? StoredDateTimeText(value) : QString();
}

void TDM_CustomResProject::StoreResultData(TObjectStream &stream) { R_Data->StoreFieldValues(stream); }

void TDM_CustomResProject::LoadResultData(TObjectStream &stream) { R_Data->LoadFieldValues(stream); }

void TDM_CustomResProject::CopyFromProject()
{
    // Without a data project the values copied earlier stay as they are.
    if (TDM_CustomDatProject *project = DM_DatProject())
        CopyProjectValues(*project);
}
