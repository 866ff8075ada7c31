#pragma once
// The values fixed once at start-up, before any data module exists: switches, edition keys and
// numbers, folders, titles, file-header identifiers and file signatures.
#include <QString>

class TFileVerInfo;

// The program's folders, each ending in "/" except the two data folders. The program folder's tail
// names the data folders below the local and common data folders: the user's catalogue data lie in
// "<user data>/<tail>/Dane katalogowe ZRG/" (not below the application's own local data folder), and
// its "Formaty/" is the user's formats folder. The common data folder is the user's data folder too:
// the system's data folders hold the installation and are never written. Tests point XDG_DATA_HOME
// at their temporary folder, so start-up makes its folders there.
struct TProgramFolders {
    QString Tail;                 // the program folder's tail ("ZRG", "Tarvel/DOZ")
    QString UserData;             // local application data + tail
    QString CommonData;           // common application data + tail
    QString UserCatalogueData;    // the user's catalogue files
    QString CommonCatalogueData;
    QString MakerCommon;          // common application data + "/Tarvel/DOZ/ZRG<version>/"
    QString CatalogueData;        // program folder + "/Dane katalogowe ZRG/"
    QString Documents;            // documents of catalogue items
    QString SharedDocumentation;  // common files + "/Merivo/Documentation/"
    QString Reports;              // report templates
    QString Formats;              // installed view-format styles
    QString UserFormats;          // the user's view-format styles
};

struct TProgramEnvironment {
    bool SilentMode = false;         // "/S"
    QString SilentLogFileName;       // the text after "/S", else the default log file
    bool BlockEditingMode = false;   // "/EB"
    QString EditionKey;              // "ZRG_2_00_Tov_GER"
    QString VersionKey;              // "ZRG_2_00_GER"
    QString ProgramFolder;           // the executable's folder, no trailing separator
    TProgramFolders Folders;
    QString HelpFile;                // "ZRG.chm"
    QString ApplicationTitle;        // texts 700, 720, 721, 722 joined with blanks
    QString TemplateProjectName;     // text 1016 + ".zrg"
    QString ProgramNameWithVersion;  // texts 700, 720, 721 joined with blanks
    QString ProgramCaption;          // text 66538 with firm and program put in
    QString PrintoutCaption;         // text 1009 with firm and program put in, a blank, text 721
    QString MakerLine;               // text 1027
    QString ShortDateFormat = QStringLiteral("yyyy-MM-dd");
    QChar DateSeparator = QLatin1Char('-');
};

TProgramEnvironment &ProgramEnvironment();

// The 15-character header identifier of a text: trimmed, upper-cased, cut or padded with blanks.
QString HeaderText15(const QString &text);
// Header version 3 and the minimum-version identifier ">=2000" with nine blanks.
void SetEditionConstants();
// The texts A to E and the version of every file header the program writes (the edition
// constants included); part of SetupProgramEnvironment, and all that a writer of program files
// without the rest of the environment needs.
void SetFileHeaderTexts();
// Command-line switches, edition keys, program folder and folders, titles and the file-header
// identifiers; the program folder goes to the user's edition store ("Path", "Program").
void SetupProgramEnvironment();
// The default log file of silent batch runs.
QString DefaultSilentLogFileName();
// The six captions of the message boxes, from the numbered texts with firm and program put in.
void InitMessageCaptions();

// Every doubled separator of a path ("//") becomes one "/".
void CollapseDoubleBackslashes(QString &path);
// The tail of a program folder: the rest after the last "/" unless it is "DOZ" (any case), then
// the rest after the "/" before it, and so on; empty without "/".
QString ProgramFolderTail(const QString &programFolder);
// The folders for a program folder, the local and the common application data folders, the
// common files folder and the version text ("2.0").
TProgramFolders BuildProgramFolders(const QString &programFolder, const QString &localAppData,
                                    const QString &commonAppData, const QString &commonFiles,
                                    const QString &version);
// Creates the folders made at start (data folders, catalogue data folders, the maker's common
// folder and the user formats folder); a folder that cannot be made is passed over.
void CreateProgramFolders(const TProgramFolders &folders);

// Looks up the language ("DOZ"), firm ("TOV") and program ("ZRG 2.0") numbers of the edition; a
// miss shows an error box and leaves that number undefined.
void LookUpEditionIds();

// File signatures: projects "ZRG--DAT2.00" (written) and "ZRG--DAT1.00"; diagnostics
// "ZRG--ERR2.00" (written) and "ZRG--ERR1.00"; results files have none (null).
TFileVerInfo &GetProjectFileSignatures();
TFileVerInfo &GetErrorsFileSignatures();
TFileVerInfo *GetResultsFileSignatures();
