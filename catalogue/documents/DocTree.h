#pragma once
// The document tree of the documentation browser, built from a list of document entries: entries
// that link to the documents catalogue ("<Symbol>") are replaced by the linked entry's documents,
// nested at most 20 links deep; levels become parent and child nodes (a node of level n hangs below
// the last node of level n - 1 since the last shallower one, else it is a top node); each node gets a glyph.
// The windows make tree items of the nodes; everything here runs without them.
#include <QList>
#include <QString>
#include <functional>

class TDocItem0;
class TObjectCollection;

// Nesting of links at which a link is no longer followed.
constexpr qint32 KDocLinkDepthLimit = 21;
// A tree larger than this is not built further (links can multiply the entries).
constexpr qint32 KDocTreeNodeLimit = 20000;
// Glyph of a node with deeper nodes below it, and of a document type without a glyph of its own.
constexpr qint32 KDocGroupGlyph = 0;
constexpr qint32 KDocDefaultGlyph = 2;

struct TDocTreeNode {
    TDocItem0 *Doc = nullptr; // the entry (owned by its list)
    qint32 Level = 0;         // after link nesting
    qint32 Parent = -1;       // index of the parent node; -1 for a top node
    qint32 Glyph = KDocDefaultGlyph;
};

struct TDocTree {
    QList<TDocTreeNode> Nodes; // in display order
    // The caption of the link that was not followed (too deep, or the tree too large); empty when
    // every link was followed.
    QString StoppedAt;
};

// The glyph of an entry's document type; negative when the type has none.
using TDocTypeGlyph = std::function<qint32(const TDocItem0 &doc)>;

// Builds the tree. A stopped link is reported with error box 69016 naming it when report is set;
// the rest of the list that held it is skipped and no further link is followed.
TDocTree BuildDocTree(const TObjectCollection *docs, const TDocTypeGlyph &typeGlyph, bool report);

// The node to show first: with a defined caption type, the first node with a file name of that
// type; else (or when none has it) the first node with a file name; -1 when there is none.
qint32 InitialDocNode(const TDocTree &tree, qint32 captionTyp);
