#pragma once
// The firms and programs modules: the look-ups in which the running edition finds its firm and
// program numbers. The lists are the maker's data; only the running edition's entries ship.
#include <QObject>

class TImageList;
class TLookUp;

class TDM_Firms : public QObject {
    Q_OBJECT
public:
    explicit TDM_Firms(QObject *owner = nullptr);
    ~TDM_Firms() override;
    // Caption, description, IdStr "short code|long code|number", value = firm number.
    TLookUp *LUp_Firms = nullptr;
    TLookUp *LUp_FirmsAddData = nullptr;
    TImageList *ImageList = nullptr;
};

class TDM_Programs : public QObject {
    Q_OBJECT
public:
    explicit TDM_Programs(QObject *owner = nullptr);
    ~TDM_Programs() override;
    // Caption (the part before the first "|" of the stored caption; the rest is the key text),
    // IdStr "name|file code|number", value = program number.
    TLookUp *LUp_Programs = nullptr;
    TImageList *ImageList = nullptr;
};

// The modules of the run, made on first use.
TDM_Firms &DM_Firms();
TDM_Programs &DM_Programs();
