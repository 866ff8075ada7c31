#pragma once
// The small parts of the project's general data: the project description, the designer, the
// standards the calculations follow, the central-heating settings and the design part. Each holds
// one record, built in code, and stores nothing but that record's field-value list in pass 1 (the
// design part keeps the base's empty lists). The project record's file-name field is put back after
// every load and, when it changes, sets the program-wide current-file name.
#include "project/document/CustomDatItem.h"
#include "project/parts/RecordsPart.h"

#include <QDateTime>

class TCustomQXDBRecord;
class TDataBooleanField;
class TDataFloatField;
class TDataIntegerField;
class TDataLookUpField;
class TDataStringField;
class TEventBooleanField;
class TImageList;
class TLookUp;
class TQXDBRecord;
class TSubLookUp;

// Days since 30 December 1899 (the stored date-and-time form) and back.
double DateTimeToStoredReal(const QDateTime &value);
QDateTime StoredRealToDateTime(double value);
// The system's long date, a blank and the long time; empty for the undefined value.
QString StoredDateTimeText(double value);

// ------------------------------------------------------------------ project

// The project record's fields, which the results keep a copy of.
struct TProjectRecordFields {
    TQXDBRecord *R_Data = nullptr;
    TDataIntegerField *PF_CalcCounter = nullptr;
    TDataStringField *PF_ProjectName1 = nullptr;
    TDataStringField *PF_ProjectName2 = nullptr;
    TDataFloatField *PF_CreationDateTime = nullptr;
    TDataStringField *PF_DataFileName = nullptr;
    TDataFloatField *PF_CalcDataTime = nullptr;

    // R_Data of the module and its fields with their names and captions, in stream order; the
    // record is not finished.
    void CreateProjectRecord(QObject *module);
    // Every field's value taken from the same field of other.
    void CopyProjectValues(const TProjectRecordFields &other);
};

class TDM_CustomDatProject : public TDM_CustomDatRecordsItem, public TProjectRecordFields {
    Q_OBJECT
public:
    explicit TDM_CustomDatProject(QObject *owner = nullptr);
    ~TDM_CustomDatProject() override;

    // The record's values; the file name the record held before reading is put back afterwards.
    void LoadPart(TObjectStream &stream) override;
    // The fields to their defaults, then the creation time is now.
    void ClearData(quint8 flag) override;

protected:
    QList<TQXDBRecord *> PartRecords() const override { return {R_Data}; }
};

class TDM_DatProject : public TDM_CustomDatProject {
    Q_OBJECT
public:
    using TDM_CustomDatProject::TDM_CustomDatProject;
};

// The project module of the run (none before it is made or after it is gone).
TDM_CustomDatProject *DM_DatProject();

// ------------------------------------------------------------------ designer

class TDM_CustomDatDesigner : public TDM_CustomDatRecordsItem {
    Q_OBJECT
public:
    explicit TDM_CustomDatDesigner(QObject *owner = nullptr);
    ~TDM_CustomDatDesigner() override;

    TQXDBRecord *R_Data = nullptr;
    TDataStringField *PF_Designer = nullptr;

protected:
    QList<TQXDBRecord *> PartRecords() const override { return {R_Data}; }
};

class TDM_DatDesigner : public TDM_CustomDatDesigner {
    Q_OBJECT
public:
    using TDM_CustomDatDesigner::TDM_CustomDatDesigner;
};

TDM_CustomDatDesigner *DM_DatDesigner();

// ------------------------------------------------------------------ standards

class TDM_DatStandards : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatStandards(QObject *owner = nullptr);
    ~TDM_DatStandards() override;

    void LoadPart(TObjectStream &stream) override;
    // Edits still in the controls are taken over first.
    void StorePart(TObjectStream &stream) override;
    void StoreResultPart(TObjectStream &stream) override;
    // A new project keeps the standards, except the heat-load and the U-value norm, which become 1.
    void ClearData(quint8 flag) override;

    // The heat-load norm last chosen (the rooms' calculations follow it).
    qint32 RememberedQNorm() const { return FQNorm; }

    TQXDBRecord *R_Data = nullptr;
    TLookUp *LUp_QNorm = nullptr;
    TSubLookUp *SLUp_QNorm = nullptr;
    TLookUp *LUp_HumidityAnalNorm = nullptr;
    TLookUp *LUp_UNorm = nullptr;
    TSubLookUp *SLUp_UNorm = nullptr;
    TLookUp *LUp_EoNorm = nullptr;
    TSubLookUp *SLUp_EoNorm = nullptr;
    TDataLookUpField *PF_QNorm = nullptr;
    TDataLookUpField *PF_HumidityAnalNorm = nullptr;
    TDataLookUpField *PF_UNorm = nullptr;
    TDataLookUpField *PF_EoNorm = nullptr;
    TDataBooleanField *PF_CorrectTg = nullptr;
    TDataBooleanField *PF_CorrectRg = nullptr;
    TDataFloatField *PF_CorrectedRGmax = nullptr;
    TDataIntegerField *PF_CerNorm = nullptr;

private:
    void PF_QNormChange();

    qint32 FQNorm = qint32(0x80000001);
};

// The standards module of the run (none before it is made or after it is gone).
TDM_DatStandards *DM_DatStandards();

// ------------------------------------------------------------------ central-heating settings

class TDM_DatCOCommon : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatCOCommon(QObject *owner = nullptr);
    ~TDM_DatCOCommon() override;

    // The record's values, then the calculation variant is 0 whatever was stored.
    void LoadPart(TObjectStream &stream) override;
    void StorePart(TObjectStream &stream) override;
    // The record cleared, its change events fired and its views refreshed.
    void ClearData(quint8 flag) override;

    // Read-only computed selections, flux-correction parameters shown only for variants other
    // than 0, the diameter correction off and hidden, the flow analysis hidden.
    void PF_CalcVariantChange();
    // The calculation variant is 1, the regulation of an existing installation.
    bool IsRegulateExisting() const { return Variant() == 1; }

    TQXDBRecord *R_Params = nullptr;
    TLookUp *LUp_CalcVariant = nullptr;
    TLookUp *LUp_HeatingSystem = nullptr;
    TSubLookUp *SLUp_DefHeatingSystem = nullptr;
    TSubLookUp *SLUp_HeatingSystem = nullptr;
    TDataLookUpField *PF_CalcVariant = nullptr;
    TEventBooleanField *PF_RadiatorSelection = nullptr;
    TEventBooleanField *PF_PipeDiameterSelection = nullptr;
    TEventBooleanField *PF_AdjustmentElementSelection = nullptr;
    TEventBooleanField *PF_FluxCorrection = nullptr;
    TDataBooleanField *PF_ShowFluxCorrectionParameters = nullptr;
    TDataBooleanField *PF_PipeDiameterCorrection = nullptr;
    TDataBooleanField *PF_FlowAnalysis = nullptr;
    TDataLookUpField *PF_HeatingSystem = nullptr;

private:
    qint32 Variant() const;
};

// ------------------------------------------------------------------ design part

// Stores nothing of its own: every pass keeps the base's empty list.
class TDM_DatZRG : public TDM_CustomDatItem {
    Q_OBJECT
public:
    explicit TDM_DatZRG(QObject *owner = nullptr);
    ~TDM_DatZRG() override;

    TQXDBRecord *R_DatBuilding = nullptr;
    TImageList *ImageList = nullptr;
};
