#pragma once
// The pipe settings of the project (DM_DatPipesCommon): the full fitting list switch of the bill
// of materials (R_CalcData), the share of the hydrostatic pressure and the bypass velocity of
// one-pipe installations (R_DefData) and the drawing settings of parallel pipes (R_DrawData).
//
// Project file: the field values of R_CalcData, R_DefData and R_DrawData (PF_MultiPipeDistance is
// never stored), then the project part of the pipe catalogue module (its 16 project pipe types,
// records and selections). Result pass: the result values of R_CalcData, then the pipe types.
//
// ClearData (at creation, for a new project and before loading) clears the three records, so the
// defaults apply, and switches the read-only full fitting list off: a project loaded with it on
// does not hand it on to the next new project.
#include "project/document/CustomDatItem.h"
#include "project/DatSettingsPart.h"

class TCustomQXField;
class TDataBooleanField;
class TDataFloatField;
class TDataIntegerField;
class TDataLookUpField;
class TLookUp;
class TQXDBRecord;
class TQXFieldsGroup;

class TDM_DatPipesCommon : public TDM_CustomDatSettingsItem {
    Q_OBJECT
public:
    static constexpr qint32 KCheckPage = 402;
    static constexpr qint32 KCheckHeading = 460120;

    explicit TDM_DatPipesCommon(QObject *owner = nullptr);
    ~TDM_DatPipesCommon() override;

    void StoreResultPart(TObjectStream &stream) override;
    void ClearData(quint8 flag) override;
    void RecalculateFormulas() override;
    // The general pipe data (FG_Global) on page 402; then, when that passed, the project pipe
    // types. Non-zero when all that ran passed.
    qint32 CheckData() override;

    // The full fitting list of the bill of materials.
    bool GetFittingList() const;
    void SetFittingList(bool value);

    TLookUp *LUp_MultiPipeDistDrawType = nullptr;
    // The general pipe data: the pipe catalogue's project defaults and PF_GravPressureProc.
    TQXFieldsGroup *FG_Global = nullptr;

    TDataBooleanField *PF_FittingList = nullptr;
    TDataFloatField *PF_GravPressureProc = nullptr;
    TDataFloatField *PF_OnePipeBypassWmax = nullptr;
    TDataIntegerField *PF_MultiPipeDistance = nullptr;
    TDataBooleanField *PF_MultiPipeUseLinks = nullptr;
    TDataLookUpField *PF_MultiPipeDistDrawType = nullptr;
    TDataIntegerField *PF_MultiPipeMinAngle = nullptr;
    TDataIntegerField *PF_MultiPipeLinkLength = nullptr;
    TDataIntegerField *PF_MultiPipeLinkMaxDist = nullptr;
    TDataIntegerField *PF_MultiPipeLinkCircleRadius = nullptr;

protected:
    // The pipe catalogue module's project part follows the records.
    void LoadOwnPart(TObjectStream &stream) override;
    void StoreOwnPart(TObjectStream &stream) override;

private:
    // The pipe catalogue's fields join FG_Global once the module exists.
    void JoinCataloguePipeFields();
};

// The module made last; none when there is none.
TDM_DatPipesCommon *DM_DatPipesCommon();
