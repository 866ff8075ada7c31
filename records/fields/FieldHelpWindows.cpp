/*
 * Keeps the two installable window callbacks in function-local statics, which start empty on first
 * use, and answers a request with false while the matching callback is not installed.
 */
#include "records/fields/FieldHelpWindows.h"

TTextEditorOpener &TextEditorOpener()
{
    static TTextEditorOpener opener;
    return opener;
}

bool ShowTextEditor(const TTextEditorRequest &request)
{
    const TTextEditorOpener &opener = TextEditorOpener();
    return opener ? opener(request) : false;
}

TBooleanTextChooser &BooleanTextChooser()
{
    static TBooleanTextChooser chooser;
    return chooser;
}

bool ChooseBooleanText(const TBooleanTextChoice &choice)
{
    const TBooleanTextChooser &chooser = BooleanTextChooser();
    return chooser ? chooser(choice) : false;
}
