#pragma once
// Pump modules ("Moduly pompowe.mpo"): a pre-assembled group of pump variants, a mixing valve and
// possibly a second valve, with a connection towards the heat source and one towards the
// installation and the kv values of both flow paths.
//
// Stored forms: the connection-data base writes after the item part the two int32 connection
// descriptors; a module then writes KvBoiler, KvInstallation (8-byte reals), the mixing valve's
// symbol, the second valve's symbol (only in files of the newest signature, "TOVCDPMO1.62") and
// its pumps as int32 count and bodies (symbol, module catalogue number).
#include "pipes/CatPumpItem.h"

#include <memory>

class TFileVerInfo;
class TObjectCollection;
class TSymbolAndDztCatItem;
class TCatPipeItem;

// Pump-module catalogue files: "TOVCDPMO1.62" (newest), "TOVCDPMO1.61" and "TOVCDPMO1.60".
TFileVerInfo &PumpModuleCatalogueVerInfo();

// The descriptor a side without a connection answers: the inch internal thread (105) without a size.
constexpr qint32 KNoConnectionDescriptor = 0x69FFFF;

// A catalogue item with a source-side and an installation-side connection.
class TCatDnConnDataItemCommon : public TSDPPicBloCatSymbolCatItem {
    Q_GADGET
    Q_PROPERTY(QString D_SourceSideConnText READ GetD_SourceSideConnText WRITE SetD_SourceSideConnText)
    Q_PROPERTY(QString SourceSideConnText READ GetSourceSideConnText)
    Q_PROPERTY(qint32 SourceSideConnType READ GetSourceSideConnType)
    Q_PROPERTY(qint32 SourceSideDn READ GetSourceSideDn)
    Q_PROPERTY(qint32 SourceSideDnIndex READ GetSourceSideDnIndex)
    Q_PROPERTY(QString D_InstallationSideConnText READ GetD_InstallationSideConnText WRITE SetD_InstallationSideConnText)
    Q_PROPERTY(QString InstallationSideConnText READ GetInstallationSideConnText)
    Q_PROPERTY(qint32 InstallationSideConnType READ GetInstallationSideConnType)
    Q_PROPERTY(qint32 InstallationSideDn READ GetInstallationSideDn)
    Q_PROPERTY(qint32 InstallationSideDnIndex READ GetInstallationSideDnIndex)
    ZRG_LINES_ITEM()
public:
    TCatDnConnDataItemCommon();
    ~TCatDnConnDataItemCommon() override;

    // The stored descriptors (undefined when new) and the effective ones (0x69FFFF for undefined).
    qint32 GetSourceSideConn() const { return FSourceConn; }
    void SetSourceSideConn(qint32 value) { FSourceConn = value; }
    qint32 GetInstallationSideConn() const { return FInstallationConn; }
    void SetInstallationSideConn(qint32 value) { FInstallationConn = value; }
    static qint32 EffectiveConnection(qint32 stored);

    QString GetD_SourceSideConnText() const;
    void SetD_SourceSideConnText(const QString &text);
    QString GetSourceSideConnText() const;
    qint32 GetSourceSideConnType() const;
    qint32 GetSourceSideDn() const;
    qint32 GetSourceSideDnIndex() const;
    QString GetD_InstallationSideConnText() const;
    void SetD_InstallationSideConnText(const QString &text);
    QString GetInstallationSideConnText() const;
    qint32 GetInstallationSideConnType() const;
    qint32 GetInstallationSideDn() const;
    qint32 GetInstallationSideDnIndex() const;

    bool IsEmpty() const override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    // The pipe whose catalogue embeds the item; none for a stand-alone catalogue.
    const TCatPipeItem *OwnerPipe() const;
    qint32 FSourceConn, FInstallationConn;
};

// A pump variant of a module: the pump's symbol and the module's catalogue number with it.
class TModulePumpSymbol : public TPumpSymbolAndCatItem {
    Q_GADGET
    Q_PROPERTY(QString ModulePumpCatSymbol READ GetModulePumpCatSymbol WRITE SetModulePumpCatSymbol)
    ZRG_LINES_ITEM()
public:
    TModulePumpSymbol();
    ~TModulePumpSymbol() override;
    QString GetModulePumpCatSymbol() const { return FModulePumpCatSymbol; }
    void SetModulePumpCatSymbol(const QString &value) { FModulePumpCatSymbol = value.trimmed(); }
    bool IsEmpty() const override;

    void Load(TObjectStream &stream) override;
    void Load16(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;
    void Store16(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    QString FModulePumpCatSymbol;
};

class TCatPumpModuleItem : public TCatDnConnDataItemCommon {
    Q_GADGET
    Q_PROPERTY(double KvBoiler READ GetKvBoiler WRITE SetKvBoiler)
    Q_PROPERTY(double KvInstallation READ GetKvInstallation WRITE SetKvInstallation)
    Q_PROPERTY(QString MixingValveSymbol READ GetMixingValveSymbol WRITE SetMixingValveSymbol)
    Q_PROPERTY(QString MixingValveDisplaySymbol READ GetMixingValveDisplaySymbol)
    Q_PROPERTY(QString Valve2Symbol READ GetValve2Symbol WRITE SetValve2Symbol)
    Q_PROPERTY(QString Valve2DisplaySymbol READ GetValve2DisplaySymbol)
    ZRG_LINES_ITEM()
public:
    TCatPumpModuleItem();
    ~TCatPumpModuleItem() override;

    double GetKvBoiler() const { return FKvBoiler; }
    void SetKvBoiler(double value) { FKvBoiler = value; }
    double GetKvInstallation() const { return FKvInstallation; }
    void SetKvInstallation(double value) { FKvInstallation = value; }
    QString GetMixingValveSymbol() const;
    void SetMixingValveSymbol(const QString &value);
    QString GetMixingValveDisplaySymbol() const;
    QString GetValve2Symbol() const;
    void SetValve2Symbol(const QString &value);
    QString GetValve2DisplaySymbol() const;
    TSymbolAndDztCatItem &MixingValve() const { return *FMixingValve; }
    TSymbolAndDztCatItem &Valve2() const { return *FValve2; }

    int GetPumpCount() const;
    TModulePumpSymbol *GetPump(int index) const;
    TModulePumpSymbol *AddPump(const QString &symbol, const QString &moduleCatSymbol);
    void DeletePump(int index);
    TObjectCollection &Pumps() { return *FPumps; }

    bool IsEmpty() const override;
    void Compact() override;
    bool CheckData(bool &ok, TCheckCounts &counts) override;
    bool LocateError(TErrorItem *errorItem) override;
    void Load(TObjectStream &stream) override;
    void Store(TObjectStream &stream) override;

protected:
    void CopyFieldsTo(TStreamableObject &target) override;

private:
    std::unique_ptr<TObjectCollection> FPumps;
    double FKvBoiler, FKvInstallation;
    std::unique_ptr<TSymbolAndDztCatItem> FMixingValve, FValve2;
};
