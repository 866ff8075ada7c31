#pragma once
// The windows that field help opens from the edit controls: the text editor and the choice of the
// two display texts of a Boolean field. The controls install them; until then nothing opens and
// the answer is false.
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

using TFieldSetText = std::function<void(const QString &text)>;

struct TTextEditorRequest {
    QPointer<QObject> Control;
    QString Text;
    bool MultiLine = false;
    bool ReadOnly = false;
    qint32 MaxLength = 0;
    // Receives the edited text on OK (never called for a read-only editor).
    TFieldSetText SetText;
    QPointer<QObject> Target;
};

// The modal text editor: true when the user confirmed.
using TTextEditorOpener = std::function<bool(const TTextEditorRequest &request)>;
TTextEditorOpener &TextEditorOpener();
bool ShowTextEditor(const TTextEditorRequest &request);

struct TBooleanTextChoice {
    QPointer<QObject> Control;
    // The true text and the false text.
    QStringList Texts;
    QString Current;
    TFieldSetText SetText;
};

// The pull-down of a Boolean's two display texts: true when it was shown.
using TBooleanTextChooser = std::function<bool(const TBooleanTextChoice &choice)>;
TBooleanTextChooser &BooleanTextChooser();
bool ChooseBooleanText(const TBooleanTextChoice &choice);
