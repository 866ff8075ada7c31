#include "platform/DeferredIcon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPixmap>
#include <memory>

namespace {

// What the copies of one deferred icon share: the drawing and, once drawn, the icon itself.
struct TDeferredGlyph {
    std::function<QImage()> Draw;
    QIcon Icon;
    bool Drawn = false;

    const QIcon &Get()
    {
        if (!Drawn) {
            Drawn = true;
            const QImage image = Draw ? Draw() : QImage();
            if (!image.isNull())
                Icon = QIcon(QPixmap::fromImage(image));
            Draw = nullptr;
        }
        return Icon;
    }
};

// Hands every request to the drawn icon, so that modes and sizes come out as for an icon made
// from the image at once.
class TDeferredIconEngine : public QIconEngine {
public:
    explicit TDeferredIconEngine(std::shared_ptr<TDeferredGlyph> glyph) : FGlyph(std::move(glyph)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        FGlyph->Get().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return FGlyph->Get().pixmap(size, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return FGlyph->Get().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return FGlyph->Get().actualSize(size, mode, state);
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return FGlyph->Get().availableSizes(mode, state);
    }
    bool isNull() override { return FGlyph->Get().isNull(); }
    QIconEngine *clone() const override { return new TDeferredIconEngine(FGlyph); }

private:
    std::shared_ptr<TDeferredGlyph> FGlyph;
};

} // namespace

QIcon DeferredIcon(std::function<QImage()> draw)
{
    auto glyph = std::make_shared<TDeferredGlyph>();
    glyph->Draw = std::move(draw);
    return QIcon(new TDeferredIconEngine(std::move(glyph)));
}
