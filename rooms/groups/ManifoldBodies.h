#pragma once
// The bookkeeping of manifold bodies while a room group's outlets are connected, for one manifold
// kind at a time. Each body takes as many outlets as the largest catalogue row offers; when only
// one outlet would be left for a last body (and the smallest row has more than one), the full
// body gives one back so that no body ends with a single outlet. The bodies themselves are made
// and listed by the sink.
#include <QString>
#include <QtGlobal>

class TManifoldBodySink {
public:
    virtual ~TManifoldBodySink();
    // Closes the body being filled with the outlet count and the option flags; answers the
    // catalogue symbol of the row it took.
    virtual QString CloseBody(qint32 outlets, quint32 flags) = 0;
    // Starts a further body like the first one.
    virtual void StartBody() = 0;
};

class TManifoldBodies {
public:
    // Option flags handed with every body.
    static constexpr quint32 KFlagLaterBody = 1;
    static constexpr quint32 KFlagBody = 2;

    // count: the outlets to connect; smallest, largest: the outlet range of the catalogue rows
    // (1 each when no row fits).
    TManifoldBodies(TManifoldBodySink &sink, qint32 count, qint32 smallest, qint32 largest);

    // After each connected outlet.
    void Connect();
    // After the last outlet: the body still being filled is closed.
    void Finish();
    // The catalogue symbol of the body closed last; empty before any closed.
    QString CatSymbol() const { return FCatSymbol; }

private:
    void Close();
    TManifoldBodySink &FSink;
    qint32 FRemaining;
    qint32 FInSection = 0;
    qint32 FSmallest;
    qint32 FLargest;
    quint32 FFlags = 0;
    QString FCatSymbol;
};
