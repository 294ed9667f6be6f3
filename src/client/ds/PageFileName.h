#ifndef CLIENT_DS_PAGEFILENAME_H
#define CLIENT_DS_PAGEFILENAME_H

#include <QString>

// The file name the save dialog proposes for a shown page: the document's name, without its
// own suffix, and the page number, as a JPEG picture. The document's name comes from whoever
// shared it, so it is made a plain name: no folder separators, no control characters, no
// leading dots and at most kMaxNameCharacters characters of it.
class PageFileName {
public:
    static constexpr int kMaxNameCharacters = 60;

    static QString Propose(const QString& documentName, int pageId);
};

#endif
