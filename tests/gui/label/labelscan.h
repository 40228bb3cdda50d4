#pragma once

#include <QString>
#include <QStringList>

// What zbarimg reads in an image file, one "SYMBOLOGY:text" per symbol; an error text instead
// when the tool cannot run.
struct TScan
{
    QStringList Symbols;
    QString Error;
};

TScan ScanImage(const QString &imageFile);
// The first page of a PDF rendered at dpi with pdftoppm, then scanned.
TScan ScanPdf(const QString &pdfFile, int dpi = 600);
// A field of pdfinfo's report ("Title", "Page size", "Pages"); empty when missing.
QString PdfInfo(const QString &pdfFile, const QString &field);
