#pragma once

#include <QString>
#include <functional>

class QPrinter;

// Where a print goes: the PDF file named by QUELLMARK_PRINT_PDF when set, else the
// default printer (or the only one there is) without a dialog. With no printer
// installed the operator is told so and may save a PDF file instead.

// Asks for the PDF file to write, starting from `suggestedPath`; an empty answer
// cancels. The program asks with a file dialog; tests install their own.
using PdfFileChooser = std::function<QString(const QString& suggestedPath)>;
void setPdfFileChooser(PdfFileChooser chooser); // an empty chooser brings back the dialog

// Points `printer` at the output for a job named `jobName`. False when there is
// nowhere to print (no printer and the operator declined the PDF file).
bool choosePrintOutput(QPrinter& printer, const QString& jobName);

// A file name made from the job name for the suggested PDF file.
QString pdfFileNameFor(const QString& jobName);
