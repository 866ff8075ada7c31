#pragma once
// The data module of placed valves (DM_DatDzt): default items per valve type, the item record,
// the label styles of orifice plates and other valves and the table of manifold presets. The
// program creates no such module, so DM_DatDzt() stays empty and everything that would use it
// (item record, default items, label styles, the list of undrawn valves, field checks) is skipped.
#include "project/parts/CustomDatItemWithDefaultDatItems.h"

class TDM_CustomDatDzt : public TDM_CustomDatItemWithDefaultDatItems {
    Q_OBJECT
public:
    explicit TDM_CustomDatDzt(QObject *owner = nullptr);
    ~TDM_CustomDatDzt() override;
};

class TDM_DatDzt : public TDM_CustomDatDzt {
    Q_OBJECT
public:
    explicit TDM_DatDzt(QObject *owner = nullptr);
    ~TDM_DatDzt() override;
};

// The placed-valve module: always none, start-up creates it nowhere.
TDM_DatDzt *DM_DatDzt();
