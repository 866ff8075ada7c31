#pragma once
// The drawings' application module: made once at its place in the start-up order, after the
// drawing module. It holds nothing of its own yet.
#include <QObject>

class TDM_GraphAppl : public QObject {
    Q_OBJECT
public:
    explicit TDM_GraphAppl(QObject *owner = nullptr);
    ~TDM_GraphAppl() override;
};

// The module made last; none before it is made or after it is freed.
TDM_GraphAppl *DM_GraphAppl();
