/*
 * Builds look-up lists of languages, code pages, character sets and countries from constant
 * tables, and answers questions about a language from them. A language is identified by its row
 * position in the table, which is also the value of its entries, so the constructor adds the rows
 * to the lists in step. It then splits the stored text of the main list into key text and short
 * code, which the name and code functions rely on. One module is registered as the shared one, and
 * the free functions at the end reach it through DM_Languages(), which makes it when needed.
 */
#include "app/DM_Languages.h"

#include "lib/numbers/UndefinedValues.h"
#include "platform/ImageList.h"
#include "records/lookups/LookUp.h"
#include "records/lookups/LookUpItems.h"

#include <QColor>
#include <QImage>
#include <QPainter>
#include <iterator>

namespace {

// One language. The row position is the language number used by the functions below; the Number
// field goes only into the stored text. German, for example, is at position 4 but has Number 3.
// The texts are UTF-8 and must be decoded as such.
struct TLanguageRow {
    const char *Caption;   // Polish
    const char *English;
    const char *Russian;
    const char *Code;
    const char *LongName;
    int Number;            // the edition's language number; 0x80000001 none
    int Image;             // flag
    int CodePage;          // 0x80000001: the empty entry; 0: no entry
    int CharSet;           // -1: no entry
};

// As a signed 32-bit value this is -2147483647. Zero could not mean "none" for Number, because
// Czech has the number 0.
constexpr int KNone = int(0x80000001);

// Moving or inserting a row renumbers the languages after it, so new rows belong at the end. Rows
// with code page 0 must stay behind those that have an entry, because they add nothing to the code
// page list and would shift the positions after them.
constexpr TLanguageRow Languages[] = {
    {"Polski", "Polish", "Польский", "POL", "POLISH", 1, 3, 1250, 238},
    {"Angielski", "English", "Английский", "ENG", "ENGLISH", 2, 1, 1252, 0},
    {"Rosyjski", "Russian", "Русский", "RUS", "RUSSIAN", 4, 4, 1251, 204},
    {"Czeski", "Czech", "Чешский", "CZE", "CZECH", 0, 0, 1250, 405},
    {"Niemiecki", "German", "Немецкий", "DOZ", "GERMAN", 3, 2, 1252, 0},
    {"Bułgarski", "Bulgarian", "Болгарский", "BUL", "BULGARIAN", KNone, 0, 1251, 204},
    {"Rumuński", "Romanian", "Румынский", "ROM", "ROMANIAN", KNone, 0, 1250, 238},
    {"Serbski", "Serbian", "Сербский", "SER", "SERBIAN", KNone, 0, 1251, 204},
    {"Ukraiński", "Ukrainian", "Украинский", "UKR", "UKRAINIAN", 9, 10, 1251, 204},
    {"Węgierski", "Hungarian", "Венгерский", "HUN", "HUNGARIAN", KNone, 0, 1250, 238},
    {"Litewski", "Lithuanian", "Литовский", "LTU", "LITHUANIAN", 5, 6, 1251, 204},
    {"Białoruski", "Byelorussian", "Белорусский", "BIA", "BELARUSSIAN", 6, 7, 1251, 2004},
    {"Kazachski", "Kazakh", "Казахский", "KAZ", "KAZAKH", 7, 8, 1251, 2004},
    {"Litewski-rosyjski", "Lithuanian-Russian", "Литовский-русский", "LITRUS", "LITHUANIAN_RUS", 16, 0, 1251, 2004},
    {"Łotewski-rosyjski", "Latvian-Russian", "Латышский-русский", "LATRUS", "LATVIAN_RUS", 14, 0, 1251, 2004},
    {"Estoński-rosyjski", "Estonian-Russian", "Эстонский-русский", "ESTRUS", "ESTONIAN_RUS", 12, 0, 1251, 2004},
    {"Litewski-angielski", "Lithuanian-English", "Литовский-английский", "LITENG", "LITHUANIAN_ENG", 15, 0, 1252, 0},
    {"Łotewsko-angielski", "Latvian-English", "Латышский-английский", "LATENG", "LATVIAN_ENG", 13, 0, 1252, 0},
    {"Estoński-angielski", "Estonian-English", "Эстонский-английский", "ESTENG", "ESTONIAN_ENG", 11, 0, 1252, 0},
    {"Chiński", "Chinese", "Китайский", "CHI", "CHINESE", 8, 0, 936, 1},
    {"Croatian", "Croatian", "Хорватский", "CRO", "CROATIAN", KNone, 0, 1250, 238},
    {"Slovenian", "Slovenian", "Словенский", "SLO", "SLOVENIAN", KNone, 0, 1250, 238},
    {"Słowacki", "Slovak", "Словацкий", "SVK", "SLOVAKIAN", KNone, 9, KNone, -1},
    {"Hiszpański", "Spanish", "Испанский", "ESP", "SPANISH", 10, 0, 1252, -1},
    {"Portugalski", "Portuguese", "Португальский", "POR", "PORTUGUESE", KNone, 0, 0, -1},
    {"Francuski", "French", "Французский", "FRA", "FRENCH", KNone, 0, 0, -1},
    {"Włoski", "Italian", "Итальянский", "ITA", "ITALIAN", KNone, 0, 0, -1},
    {"Fiński", "Finnish", "Финский", "FIN", "FINNISH", KNone, 0, 0, -1},
    {"Norweski", "Norwegian", "Норвежский", "NOR", "NORWEGIAN", KNone, 0, 0, -1},
    {"Szwedzki", "Swedish", "Шведский", "SWE", "SWEDISH", KNone, 0, 0, -1},
};

// ISO 3166-1 short names in English (Debian's iso-codes), in alphabetical order.
constexpr const char *Countries[] = {
    "Afghanistan",
    "Åland Islands",
    "Albania",
    "Algeria",
    "American Samoa",
    "Andorra",
    "Angola",
    "Anguilla",
    "Antarctica",
    "Antigua and Barbuda",
    "Argentina",
    "Armenia",
    "Aruba",
    "Australia",
    "Austria",
    "Azerbaijan",
    "Bahamas",
    "Bahrain",
    "Bangladesh",
    "Barbados",
    "Belarus",
    "Belgium",
    "Belize",
    "Benin",
    "Bermuda",
    "Bhutan",
    "Bolivia, Plurinational State of",
    "Bonaire, Sint Eustatius and Saba",
    "Bosnia and Herzegovina",
    "Botswana",
    "Bouvet Island",
    "Brazil",
    "British Indian Ocean Territory",
    "Brunei Darussalam",
    "Bulgaria",
    "Burkina Faso",
    "Burundi",
    "Cabo Verde",
    "Cambodia",
    "Cameroon",
    "Canada",
    "Cayman Islands",
    "Central African Republic",
    "Chad",
    "Chile",
    "China",
    "Christmas Island",
    "Cocos (Keeling) Islands",
    "Colombia",
    "Comoros",
    "Congo",
    "Congo, The Democratic Republic of the",
    "Cook Islands",
    "Costa Rica",
    "Côte d'Ivoire",
    "Croatia",
    "Cuba",
    "Curaçao",
    "Cyprus",
    "Czechia",
    "Denmark",
    "Djibouti",
    "Dominica",
    "Dominican Republic",
    "Ecuador",
    "Egypt",
    "El Salvador",
    "Equatorial Guinea",
    "Eritrea",
    "Estonia",
    "Eswatini",
    "Ethiopia",
    "Falkland Islands (Malvinas)",
    "Faroe Islands",
    "Fiji",
    "Finland",
    "France",
    "French Guiana",
    "French Polynesia",
    "French Southern Territories",
    "Gabon",
    "Gambia",
    "Georgia",
    "Germany",
    "Ghana",
    "Gibraltar",
    "Greece",
    "Greenland",
    "Grenada",
    "Guadeloupe",
    "Guam",
    "Guatemala",
    "Guernsey",
    "Guinea",
    "Guinea-Bissau",
    "Guyana",
    "Haiti",
    "Heard Island and McDonald Islands",
    "Holy See (Vatican City State)",
    "Honduras",
    "Hong Kong",
    "Hungary",
    "Iceland",
    "India",
    "Indonesia",
    "Iran, Islamic Republic of",
    "Iraq",
    "Ireland",
    "Isle of Man",
    "Israel",
    "Italy",
    "Jamaica",
    "Japan",
    "Jersey",
    "Jordan",
    "Kazakhstan",
    "Kenya",
    "Kiribati",
    "Korea, Democratic People's Republic of",
    "Korea, Republic of",
    "Kuwait",
    "Kyrgyzstan",
    "Lao People's Democratic Republic",
    "Latvia",
    "Lebanon",
    "Lesotho",
    "Liberia",
    "Libya",
    "Liechtenstein",
    "Lithuania",
    "Luxembourg",
    "Macao",
    "Madagascar",
    "Malawi",
    "Malaysia",
    "Maldives",
    "Mali",
    "Malta",
    "Marshall Islands",
    "Martinique",
    "Mauritania",
    "Mauritius",
    "Mayotte",
    "Mexico",
    "Micronesia, Federated States of",
    "Moldova, Republic of",
    "Monaco",
    "Mongolia",
    "Montenegro",
    "Montserrat",
    "Morocco",
    "Mozambique",
    "Myanmar",
    "Namibia",
    "Nauru",
    "Nepal",
    "Netherlands",
    "New Caledonia",
    "New Zealand",
    "Nicaragua",
    "Niger",
    "Nigeria",
    "Niue",
    "Norfolk Island",
    "North Macedonia",
    "Northern Mariana Islands",
    "Norway",
    "Oman",
    "Pakistan",
    "Palau",
    "Palestine, State of",
    "Panama",
    "Papua New Guinea",
    "Paraguay",
    "Peru",
    "Philippines",
    "Pitcairn",
    "Poland",
    "Portugal",
    "Puerto Rico",
    "Qatar",
    "Réunion",
    "Romania",
    "Russian Federation",
    "Rwanda",
    "Saint Barthélemy",
    "Saint Helena, Ascension and Tristan da Cunha",
    "Saint Kitts and Nevis",
    "Saint Lucia",
    "Saint Martin (French part)",
    "Saint Pierre and Miquelon",
    "Saint Vincent and the Grenadines",
    "Samoa",
    "San Marino",
    "Sao Tome and Principe",
    "Saudi Arabia",
    "Senegal",
    "Serbia",
    "Seychelles",
    "Sierra Leone",
    "Singapore",
    "Sint Maarten (Dutch part)",
    "Slovakia",
    "Slovenia",
    "Solomon Islands",
    "Somalia",
    "South Africa",
    "South Georgia and the South Sandwich Islands",
    "South Sudan",
    "Spain",
    "Sri Lanka",
    "Sudan",
    "Suriname",
    "Svalbard and Jan Mayen",
    "Sweden",
    "Switzerland",
    "Syrian Arab Republic",
    "Taiwan, Province of China",
    "Tajikistan",
    "Tanzania, United Republic of",
    "Thailand",
    "Timor-Leste",
    "Togo",
    "Tokelau",
    "Tonga",
    "Trinidad and Tobago",
    "Tunisia",
    "Türkiye",
    "Turkmenistan",
    "Turks and Caicos Islands",
    "Tuvalu",
    "Uganda",
    "Ukraine",
    "United Arab Emirates",
    "United Kingdom",
    "United States",
    "United States Minor Outlying Islands",
    "Uruguay",
    "Uzbekistan",
    "Vanuatu",
    "Venezuela, Bolivarian Republic of",
    "Viet Nam",
    "Virgin Islands, British",
    "Virgin Islands, U.S.",
    "Wallis and Futuna",
    "Western Sahara",
    "Yemen",
    "Zambia",
    "Zimbabwe",
};

// Joins the parts with bars: German gives "DOZ|GERMAN|3", and Bulgarian, which has no number,
// "BUL|BULGARIAN". The constructor later takes these parts by position, so code and long name must
// keep their order.
QString StoredIdStr(const TLanguageRow &row, bool english)
{
    QString code = QString::fromUtf8(row.Code);
    // Applies to the English list alone: Kazakh is stored there as "KZ|KAZAKH|7", while the other
    // two lists keep "KAZ".
    if (english && code == QLatin1String("KAZ"))
        code = QStringLiteral("KZ");
    QString idStr = code + QLatin1Char('|') + QString::fromUtf8(row.LongName);
    if (row.Number != KNone)
        idStr += QLatin1Char('|') + QString::number(row.Number);
    return idStr;
}

TLookUp *NewLookUp(QObject *owner, const char *name, const QString &caption)
{
    auto *lookUp = new TLookUp(owner);
    lookUp->setObjectName(QString::fromLatin1(name));
    lookUp->SetCaption(caption);
    return lookUp;
}

// A small flag of three stripes in the colours given.
QImage Flag(QRgb top, QRgb middle, QRgb bottom)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // QColor made from a QRgb ignores the alpha byte and is opaque, so colours written as 0xRRGGBB
    // with alpha 0 still paint solid. The stripes cover rows 3 to 5, 6 to 9 and 10 to 12.
    painter.fillRect(1, 3, 14, 3, QColor(top));
    painter.fillRect(1, 6, 14, 4, QColor(middle));
    painter.fillRect(1, 10, 14, 3, QColor(bottom));
    painter.setPen(QColor(96, 96, 96));
    // With a pen one pixel wide the outline reaches one pixel beyond the given width and height,
    // so it covers columns 0 to 15 and rows 2 to 13 and encloses the stripes.
    painter.drawRect(0, 2, 15, 11);
    return image;
}

// The shared module, or null while there is none. The constructor sets it and the destructor
// clears it; it does not own an object that was made with an owner.
TDM_Languages *GModule = nullptr;

} // namespace

TDM_Languages::TDM_Languages(QObject *owner) : QObject(owner)
{
    setObjectName(QStringLiteral("DM_Languages"));
    // Holds 11 flags, indexes 0 to 10, and an Image value in the language table must stay in that
    // range. The drawing function reads a static array, so it can still run after the constructor
    // has returned.
    ImageList = new TImageList(16, 16, this);
    ImageList->setObjectName(QStringLiteral("ImageList"));
    // Flags by image index: 0 none (grey), then in the order of the languages that carry one.
    static constexpr QRgb flags[][3] = {
        {0xD0D0D0, 0xE8E8E8, 0xD0D0D0}, {0x00247D, 0xFFFFFF, 0xCF142B}, {0x000000, 0xDD0000, 0xFFCE00},
        {0xFFFFFF, 0xFFFFFF, 0xDC143C}, {0xFFFFFF, 0x0039A6, 0xD52B1E}, {0xFFFFFF, 0xE8E8E8, 0xFFFFFF},
        {0xFDB913, 0x006A44, 0xC1272D}, {0xC8313E, 0xC8313E, 0x4AA657}, {0x00AFCA, 0xFEC50C, 0x00AFCA},
        {0xFFFFFF, 0x0B4EA2, 0xEE1C25}, {0x0057B7, 0x0057B7, 0xFFD700},
    };
    // Drawn when first shown.
    ImageList->AddOnDemand(int(std::size(flags)), [](int i) { return Flag(flags[i][0], flags[i][1], flags[i][2]); });

    LUp_Languages = NewLookUp(this, "LUp_Languages", QStringLiteral("Languages"));
    LUp_Languages_EN = NewLookUp(this, "LUp_Languages_EN", QStringLiteral("Languages"));
    LUp_Languages_RU = NewLookUp(this, "LUp_Languages_RU", QStringLiteral("Languages"));
    LUp_CodePages = NewLookUp(this, "LUp_CodePages", QStringLiteral("Code pages"));
    LUp_CharSets = NewLookUp(this, "LUp_CharSets", QStringLiteral("Sets of characters"));
    LUp_Countries = NewLookUp(this, "LUp_Countries", QStringLiteral("Kraje"));
    // The three language lists share one image list and differ in captions and stored text. The
    // other lists show no flags.
    for (TLookUp *lookUp : {LUp_Languages, LUp_Languages_EN, LUp_Languages_RU})
        lookUp->SetImages(ImageList);

    // Counts the rows and so equals the position of the entry being added. It must go up once for
    // each row, including rows without a code page or character set.
    qint32 value = 0;
    for (const TLanguageRow &row : Languages) {
        // Takes row and value by reference and is called before value goes up, so the three
        // entries of a language get the same value and flag.
        const auto add = [&](TLookUp *lookUp, const char *caption, bool english) {
            TLookUpItem *item = lookUp->AddNewItem(QString::fromUtf8(caption), StoredIdStr(row, english), value);
            item->SetImageIndex(row.Image);
        };
        add(LUp_Languages, row.Caption, false);
        add(LUp_Languages_EN, row.English, true);
        add(LUp_Languages_RU, row.Russian, false);
        // The row marked as empty still adds an entry, which keeps the position: Slovak holds
        // place 22 and Spanish stays at 23 with 1252. Rows with code page 0 add none, so the list
        // ends after 24 entries although there are 30 languages.
        if (row.CodePage == KNone)
            LUp_CodePages->AddNewItem(QString(), QString(), UndefInt);
        else if (row.CodePage != 0)
            LUp_CodePages->AddNewItem(QString::number(row.CodePage), QString(), row.CodePage);
        // Character sets have no placeholder entry. The rows with -1 are the last ones, from
        // position 22 on, so the 22 entries present still match their languages.
        if (row.CharSet >= 0)
            LUp_CharSets->AddNewItem(QString::number(row.CharSet), QString(), row.CharSet);
        ++value;
    }
    // Goes up before use, so Afghanistan gets 1 and the value is the position plus one. A name
    // inserted in the middle changes the value of every country after it.
    qint32 country = 0;
    for (const char *name : Countries)
        LUp_Countries->AddNewItem(QString::fromUtf8(name), QString(), ++country);

    // The long name becomes the key text, and the IdStr keeps only the short code.
    for (int i = 0; i < LUp_Languages->Count(); ++i) {
        // Works for German as follows: part 1 of "DOZ|GERMAN|3", counted from 0, is "GERMAN" and
        // becomes the key text. IndexOfLanguageName() compares with this upper-cased form.
        TCustomLookUpItem *item = LUp_Languages->GetItem(i);
        item->SetKeyText(GetLookUpItemIdStrPart(item, 1).trimmed().toUpper());
    }
    // Has to follow the loop above, because the cut removes the long name that the loop reads.
    // "DOZ|GERMAN|3" becomes "DOZ". The English and Russian lists are not cut and keep the full
    // text.
    LUp_Languages->CutIdStrsAtBar();
    if (!GModule)
        GModule = this;
}

TDM_Languages::~TDM_Languages()
{
    // Only the registered module clears the pointer; destroying another instance leaves the shared
    // one in place. After the clearing, the next DM_Languages() call makes a new module.
    if (GModule == this)
        GModule = nullptr;
}

TDM_Languages &DM_Languages()
{
    // An instance made earlier with an owner is used if there is one. The constructor registers
    // itself as its last step, so nothing it runs may call this function: the pointer would still
    // be null and another module would be started.
    if (!GModule)
        GModule = new TDM_Languages();
    return *GModule;
}

// Lets a caller look without causing the lists to be built. The result is null again once the
// registered module has been destroyed.
TDM_Languages *DM_LanguagesIfMade() { return GModule; }

qint32 LanguageCodePage(qint32 language)
{
    // Tested before the range, because an undefined language means the default code page here,
    // while a number outside the list means that there is none.
    if (language == UndefInt)
        return 1250;
    const TLookUp *codePages = DM_Languages().LUp_CodePages;
    // The limit is the length of the code page list, not the number of languages: 24 to 29 are
    // valid languages but end here. Position 22 passes and gives the undefined value stored in its
    // entry.
    if (language < 0 || language >= codePages->Count())
        return UndefInt;
    return codePages->GetItem(language)->GetId();
}

qint32 IndexOfLanguageName(const QString &name)
{
    // Brings the name to the form of the key texts, so " german " finds position 4. The short code
    // "DOZ" is not a key text and finds nothing, nor does an empty name.
    const QString key = name.trimmed().toUpper();
    const TLookUp *languages = DM_Languages().LUp_Languages;
    for (int i = 0; i < languages->Count(); ++i)
        if (languages->GetItem(i)->KeyText() == key)
            return i;
    return UndefInt;
}

QString LanguageLongName(qint32 language)
{
    const TLookUp *languages = DM_Languages().LUp_Languages;
    return language >= 0 && language < languages->Count() ? languages->GetItem(language)->KeyText() : QString();
}

QString LanguageCode(qint32 language)
{
    const TLookUp *languages = DM_Languages().LUp_Languages;
    // Gives the bare code because the constructor has cut the stored text: 4 gives "DOZ". Kazakh
    // gives "KAZ", since "KZ" is in the English list only.
    return language >= 0 && language < languages->Count() ? languages->GetItem(language)->GetIdStr() : QString();
}

// Counts the main list, which has an entry for every row, so a number below this count may still
// have no code page.
qint32 LanguageCount() { return DM_Languages().LUp_Languages->Count(); }
