/*
 * Turns a document list into a tree, replacing each link to a documents-catalogue entry by that
 * entry's own documents. TTreeBuilder first flattens everything into one sequence in display
 * order, each entry with its final level; BuildDocTree then derives parents and glyphs from the
 * levels alone. Limits on link depth and node count end circular or huge lists, and the caption
 * where that first happened is handed on in StoppedAt. InitialDocNode picks a starting node from
 * the finished tree.
 */
#include "catalogue/documents/DocTree.h"

#include "catalogue/documents/CatDocItems.h"
#include "lib/collections/ObjectCollection.h"
#include "lib/messages/MessageBoxes.h"
#include "lib/numbers/UndefinedValues.h"

namespace {
constexpr qint64 KTextTooManyLinks = 69016;

// Doc is borrowed from the source lists, so these must outlive the entries.
struct TFlatEntry {
    TDocItem0 *Doc;
    qint32 Level;
};

class TTreeBuilder {
public:
    bool Report = false;
    QList<TFlatEntry> Entries;
    QString StoppedAt;

    void AddList(const TObjectCollection *docs, qint32 depth, qint32 baseLevel)
    {
        for (qint32 i = 0; docs && i < docs->Count(); ++i) {
            auto *doc = docs->ItemAs<TDocItem0>(i);
            if (!doc || doc->GetCaption().trimmed().isEmpty() || doc->IsParentRelatedDocItem())
                continue;
            if (doc->IsDocItem()) {
                // False ends just this list. The enclosing lists go on with their own documents,
                // because Follow returns true after AddList whatever happened inside.
                if (!Follow(*doc, depth, baseLevel))
                    return;
                continue;
            }
            const bool visible = doc->GetVisible() && (!doc->GetCaption().isEmpty() || !doc->GetFileName().isEmpty());
            if (!visible)
                continue;
            if (Entries.size() >= KDocTreeNodeLimit) {
                Stop(*doc);
                return;
            }
            const qint32 level = doc->GetLevel();
            Entries.append({doc, IsUndefinedInt(level) ? 0 : level + baseLevel});
        }
    }

private:
    // False when the link could not be followed for its depth (the list stops).
    bool Follow(TDocItem0 &doc, qint32 depth, qint32 baseLevel)
    {
        // Without this, a circular link would be followed down to the limit again from every
        // enclosing list that has links left.
        if (!StoppedAt.isEmpty())
            return true; // after a stop no link is followed
        auto *target = dynamic_cast<TCatDocViewerItem *>(doc.GetCatItem());
        if (!target || !target->GetVisible())
            return true;
        if (depth + 1 >= KDocLinkDepthLimit) {
            Stop(doc);
            return false;
        }
        // Levels add up along the links: a link at level 2 in a list with base 1 passes on base 3,
        // so a target document at level 1 lands at 4.
        const qint32 level = doc.GetLevel();
        AddList(target->GetDocItems(), depth + 1, (IsUndefinedInt(level) ? 0 : level) + baseLevel);
        return true;
    }

    void Stop(TDocItem0 &doc)
    {
        // Only the first stop is recorded and reported, so the user sees at most one message per
        // build.
        if (!StoppedAt.isEmpty())
            return;
        StoppedAt = doc.GetCaption();
        if (Report)
            ErrorBoxFmt(KTextTooManyLinks, {StoppedAt});
    }
};
} // namespace

TDocTree BuildDocTree(const TObjectCollection *docs, const TDocTypeGlyph &typeGlyph, bool report)
{
    TTreeBuilder builder;
    builder.Report = report;
    builder.AddList(docs, 0, 0);

    TDocTree tree;
    tree.StoppedAt = builder.StoppedAt;
    QList<qint32> lastOfLevel; // index of the last node added at each level; -1 for none
    const QList<TFlatEntry> &entries = builder.Entries;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const TFlatEntry &entry = entries[i];
        TDocTreeNode node;
        node.Doc = entry.Doc;
        node.Level = entry.Level;
        // With levels 0, 1, 0, 2 the second node hangs below the first. The fourth finds no node
        // at level 1, since the third closed that group, and keeps the default Parent.
        if (entry.Level > 0 && entry.Level - 1 < lastOfLevel.size())
            node.Parent = lastOfLevel[entry.Level - 1];
        if (i + 1 < entries.size() && entries[i + 1].Level > entry.Level) {
            node.Glyph = KDocGroupGlyph;
        } else {
            const qint32 glyph = typeGlyph ? typeGlyph(*entry.Doc) : -1;
            node.Glyph = glyph < 0 ? KDocDefaultGlyph : glyph;
        }
        // A new node closes the groups deeper than itself: a later deeper entry never hangs
        // below a node of an earlier group.
        lastOfLevel.resize(entry.Level + 1, -1);
        // Taken before the append, when the size is the index the new node is about to get.
        lastOfLevel[entry.Level] = qint32(tree.Nodes.size());
        tree.Nodes.append(node);
    }
    return tree;
}

qint32 InitialDocNode(const TDocTree &tree, qint32 captionTyp)
{
    // An undefined type skips the first pass, which would otherwise prefer documents whose own
    // type is undefined. Both passes want a non-empty expanded file name but do not check that the
    // file exists.
    if (!IsUndefinedInt(captionTyp))
        for (qsizetype i = 0; i < tree.Nodes.size(); ++i)
            if (!tree.Nodes[i].Doc->GetFileName().isEmpty() && tree.Nodes[i].Doc->GetCaptionTyp() == captionTyp)
                return qint32(i);
    for (qsizetype i = 0; i < tree.Nodes.size(); ++i)
        if (!tree.Nodes[i].Doc->GetFileName().isEmpty())
            return qint32(i);
    return -1;
}
