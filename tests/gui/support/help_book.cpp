// A minimal help book for the tests of the help commands.

#include <wx/wfstream.h>
#include <wx/zipstrm.h>

#include "support/gui_test.h"

namespace guitest {

namespace {

void AddEntry(wxZipOutputStream& zip, const wxString& name, const wxString& text)
{
    // Opening an entry also ends the one before it, so no explicit close is needed between
    // entries.
    zip.PutNextEntry(name);
    // The buffer is named so that the UTF-8 bytes live until the write is done, and its length
    // counts bytes, not characters.
    const wxScopedCharBuffer bytes = text.utf8_str();
    zip.Write(bytes.data(), bytes.length());
}

}  // namespace

void WriteHelpBook(const wxString& path, const wxString& title)
{
    wxFileOutputStream file(path);
    wxZipOutputStream zip(file);
    // The names given here for the contents file and the start page must match the entries added
    // below.
    AddEntry(zip, "book.hhp",
             "[OPTIONS]\nContents file=book.hhc\nDefault topic=index.html\nTitle=" + title +
                 "\n\n[FILES]\nindex.html\n");
    AddEntry(zip, "book.hhc",
             "<html><body><ul><li><object type=\"text/sitemap\">"
             "<param name=\"Name\" value=\"" + title + "\">"
             "<param name=\"Local\" value=\"index.html\"></object></ul></body></html>\n");
    AddEntry(zip, "index.html", "<html><body><h1>" + title + "</h1></body></html>\n");
    zip.Close();
}

}  // namespace guitest
