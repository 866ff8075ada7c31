/*
 * Builds two modules whose constructors fill their look-ups with the edition's entries. The first
 * instance of each class enters itself in a file-level pointer, and the accessor functions make an
 * ownerless one only while that pointer is null. A module that start-up code wants to own must
 * therefore be constructed before the first accessor call. The destructors clear the pointer, so a
 * later call makes a new module.
 */
#include "app/EditionModules.h"

#include "platform/ImageList.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

namespace {
TDM_Firms *GFirms = nullptr;
TDM_Programs *GPrograms = nullptr;

TLookUp *NewLookUp(QObject *owner, const char *name, const QString &caption)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    lookUp->SetCaption(caption);
    return lookUp;
}
} // namespace

TDM_Firms::TDM_Firms(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Firms"));
    ImageList = new TImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    LUp_Firms = NewLookUp(this, "LUp_Firms", QStringLiteral("Companies"));
    LUp_FirmsAddData = NewLookUp(this, "LUp_FirmsAddData", QString());
    LUp_Firms->AddNewItem(QStringLiteral("Tov"), QStringLiteral("TOV|TOV|3"), 6);
    if (!GFirms)
        GFirms = this;
}

TDM_Firms::~TDM_Firms()
{
    // Only the registered module clears the pointer; the end of a second instance must not
    // unregister the first.
    if (GFirms == this)
        GFirms = nullptr;
}

TDM_Programs::TDM_Programs(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Programs"));
    ImageList = new TImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    LUp_Programs = NewLookUp(this, "LUp_Programs", QStringLiteral("Firmy"));
    LUp_Programs->AddNewItem(QStringLiteral("ZRG 2.0|ZRG 2.0"), QStringLiteral("ZRG 2.0|ZRG_2_0|27"), 13);
    // A caption "a|b" shows a; b becomes the entry's key text.
    for (int i = 0; i < LUp_Programs->Count(); ++i) {
        TCustomLookUpItem *item = LUp_Programs->GetItem(i);
        const QString caption = item->GetCaption();
        // Only the first bar splits: "a|b|c" would give the key text "b|c". A caption without a
        // bar stays unchanged.
        const qsizetype bar = caption.indexOf(QLatin1Char('|'));
        if (bar >= 0) {
            item->SetKeyText(caption.mid(bar + 1));
            item->SetCaption(caption.left(bar));
        }
    }
    if (!GPrograms)
        GPrograms = this;
}

TDM_Programs::~TDM_Programs()
{
    if (GPrograms == this)
        GPrograms = nullptr;
}

TDM_Firms &DM_Firms()
{
    if (!GFirms)
        GFirms = new TDM_Firms();
    return *GFirms;
}

TDM_Programs &DM_Programs()
{
    if (!GPrograms)
        GPrograms = new TDM_Programs();
    return *GPrograms;
}
