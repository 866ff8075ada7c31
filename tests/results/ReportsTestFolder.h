#pragma once
// The reports folder of a printout test: a temporary folder with copies of shipped templates.
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <initializer_list>

class TReport;

// Makes a temporary folder the reports folder for its life, holding copies of the named shipped
// templates; the printouts are exported there.
class TReportsTestFolder {
public:
    explicit TReportsTestFolder(std::initializer_list<const char *> templates);
    ~TReportsTestFolder();
    TReportsTestFolder(const TReportsTestFolder &) = delete;
    TReportsTestFolder &operator=(const TReportsTestFolder &) = delete;

    QString FilePath(const QString &name) const { return FDir.filePath(name); }
    // Exports the prepared report as <name>.pdf and its first page as Png (60 dpi), both copied to
    // $ZRG_SCREENSHOTS when set; answers the PDF's text as laid out, empty when it was not written.
    QString Export(TReport &report, const QString &name);
    // The dark pixels among every second pixel of every second row of Png.
    int DarkPixels() const;

    QImage Png;

private:
    QString FSaved;
    QTemporaryDir FDir;
};

// Whether the poppler tools that read the printed PDFs are installed.
bool HavePdfTools();
