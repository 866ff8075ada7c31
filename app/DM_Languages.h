#pragma once
// The languages module: the languages of editions and catalogues with their code pages and font
// character sets, and the English names of the countries.
//
// A language is known by its number (the value of its entry), its short code ("DOZ") and its long
// name ("GERMAN"); object streams write and read a language as its long name.
#include <QObject>
#include <QString>

class TImageList;
class TLookUp;

class TDM_Languages : public QObject {
    Q_OBJECT
public:
    explicit TDM_Languages(QObject *owner = nullptr);
    ~TDM_Languages() override;

    // Value = language number; IdStr = short code; key text = long name.
    TLookUp *LUp_Languages = nullptr;
    // The same entries with English and Russian captions (IdStrs as stored: code|long name|number).
    TLookUp *LUp_Languages_EN = nullptr;
    TLookUp *LUp_Languages_RU = nullptr;
    // By position of the language: the code page (value); position 22 holds none.
    TLookUp *LUp_CodePages = nullptr;
    // By position of the language: the font character set (value).
    TLookUp *LUp_CharSets = nullptr;
    // The English names of the countries in alphabetical order, values from 1.
    TLookUp *LUp_Countries = nullptr;
    // The flags of the languages (the entries' images).
    TImageList *ImageList = nullptr;
};

// The program's languages module, made on first use.
TDM_Languages &DM_Languages();
// The module when it has been made; none before.
TDM_Languages *DM_LanguagesIfMade();

// The functions below make the module when it does not exist yet.
// The code page of a language: the platform's code page (1250) for the undefined number; the
// undefined integer for a number without code page (22, and 24 and above).
qint32 LanguageCodePage(qint32 language);
// The position of the language whose long name is the name trimmed and upper-cased; the
// undefined integer when none is.
qint32 IndexOfLanguageName(const QString &name);
// The long name of a language ("GERMAN"); empty for a number no language has.
QString LanguageLongName(qint32 language);
// The short code of a language ("DOZ"); empty for a number no language has.
QString LanguageCode(qint32 language);
// The number of languages in the table.
qint32 LanguageCount();
