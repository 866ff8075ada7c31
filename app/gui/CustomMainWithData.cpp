/*
 * Adds the user-variable menu to the main window and opens the first project once the program has
 * started. The constructor builds the menu from a small table, and each entry leads through
 * SelectVariable to the selection of one catalogue. AfterStart lets the base class finish, strips
 * the program's switches from the command line and passes what remains to OpenStartProject. The
 * variable catalogues and the project document are looked up at the moment of use, and when they
 * are absent nothing happens.
 */
#include "app/gui/CustomMainWithData.h"

#include "catalogue/variables/VarCat.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/text/TextLayout.h"
#include "project/document/CustomDat.h"
#include "project/parts/DatVar.h"

#include <QAction>
#include <QCoreApplication>
#include <QRegularExpression>
#include <QMenu>

TF_CustomMainWithData::TF_CustomMainWithData(QObject *owner) : TF_CustomMainWithMenuExt(owner)
{
    M_Data = new QMenu(QStringLiteral("Daten"), this);
    M_Data->setObjectName(QStringLiteral("M_Data"));
    M_DatVar = M_Data->addMenu(QStringLiteral("Variablen"));
    M_DatVar->setObjectName(QStringLiteral("M_DatVar"));
    SetHelpContext(M_DatVar, 2050);
    struct TVarAction {
        // A reference to the window's own member, so the loop below fills act_DatVarGlobal and the
        // others directly.
        QAction *&Action;
        const char *Name;
        const char *Caption;
        int HelpContext;
        // A pointer to member instead of a catalogue: the table needs no variables object while
        // the window is being built.
        TVarCat *TDM_CustomDatVar::*Cat;
    };
    const TVarAction entries[] = {
        {act_DatVarGlobal, "act_DatVarGlobal", "Globale", 2052, &TDM_CustomDatVar::VarGlobal},
        {act_DatVarDim, "act_DatVarDim", "Abmessungen", 2054, &TDM_CustomDatVar::VarDim},
        {act_DatVarTemp, "act_DatVarTemp", "Temperaturen", 2056, &TDM_CustomDatVar::VarTemp},
        {act_DatVarQPower, "act_DatVarQPower", "Leistungen", 2057, &TDM_CustomDatVar::VarQpower},
    };
    for (const TVarAction &entry : entries) {
        entry.Action = M_DatVar->addAction(QString::fromUtf8(entry.Caption));
        entry.Action->setObjectName(QString::fromLatin1(entry.Name));
        SetHelpContext(entry.Action, entry.HelpContext);
        // Copied because the table is gone when the constructor returns, while the lambda lives on
        // with the action.
        const auto cat = entry.Cat;
        connect(entry.Action, &QAction::triggered, this, [this, cat] {
            if (TDM_CustomDatVar *variables = DM_DatVar())
                SelectVariable(variables->*cat);
        });
    }
}

TF_CustomMainWithData::~TF_CustomMainWithData() = default;

void TF_CustomMainWithData::SelectVariable(TVarCat *cat)
{
    if (!cat)
        return;
    QString result;
    // The result stays in a local that is not read afterwards.
    SelectCatVariable(cat, this, 0, result, QString(), QString(), {}, nullptr);
}

void TF_CustomMainWithData::AfterStart()
{
    TF_CustomMainWithMenuExt::AfterStart();
    // The program's switches ("/S", "/S:<log>", "/EB", "/TESTDB=<file>") name no project.
    static const QRegularExpression switches(QStringLiteral("^/(S(:.*)?|EB|TESTDB=.*)$"),
                                             QRegularExpression::CaseInsensitiveOption);
    // The first argument is the program itself. The pattern is anchored at both ends: "/s" and
    // "/S:run.log" are dropped, "/Sample" stays and counts as a project argument.
    QStringList arguments = QCoreApplication::arguments().mid(1);
    arguments.removeIf([](const QString &argument) { return switches.match(argument).hasMatch(); });
    OpenStartProject(ProjectFileFromArguments(arguments));
}

void TF_CustomMainWithData::OpenStartProject(const QString &commandLineProject)
{
    TDM_CustomDat *document = ProjectDocument();
    if (!document)
        return;
    // A name of blanks only counts as no name and leads to a new project.
    if (commandLineProject.trimmed().isEmpty())
        document->FileNew(true);
    else
        document->OpenDocumentFile(commandLineProject.trimmed(), true);
}
