#pragma once
// The values fixed once at start-up, before any data module exists.
#include <QString>

struct TProgramEnvironment {
    bool SilentMode = false;         // "/S"
    QString SilentLogFileName;       // the text after "/S", else the default log file
    bool BlockEditingMode = false;   // "/EB"
    QString EditionKey;              // "ZRG_2_00_Tov_GER"
    QString VersionKey;              // "ZRG_2_00_GER"
    QString ProgramFolder;           // the executable's folder, no trailing separator
    QString HelpFile;                // "ZRG.chm"
    QString ApplicationTitle;        // texts 700, 720, 721, 722 joined with blanks
    QString ProgramNameWithVersion;  // texts 700, 720, 721 joined with blanks
    QString ProgramCaption;          // text 66538 with firm and program put in
};

TProgramEnvironment &ProgramEnvironment();

// The 15-character header identifier of a text: trimmed, upper-cased, cut or padded with blanks.
QString HeaderText15(const QString &text);
// Header version 3 and the minimum-version identifier ">=2000" with nine blanks.
void SetEditionConstants();
// Command-line switches, edition keys, program folder, titles and the file-header identifiers.
void SetupProgramEnvironment();
// The default log file of silent batch runs.
QString DefaultSilentLogFileName();
// The six captions of the message boxes, from the numbered texts with firm and program put in.
void InitMessageCaptions();
