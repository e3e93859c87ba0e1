#pragma once

#include <string>

#include <wx/string.h>

#include "files/in_place_rewrite.h"
#include "language/command.h"

// The command as each file gets it. A file that is valid UTF-8 gets the
// frame's command; any other file is shown in Latin-1, so it gets the typed
// text in Latin-1 with every line taken as bytes: what the user sees is what
// is matched and written. A text with a character that Latin-1 lacks is
// refused for such a file.
class FileCommands : public CommandChoice {
public:
    // `utf8Command` has parsed `text` already.
    FileCommands(Command& utf8Command, const wxString& text);

    Command* For(bool fileIsUtf8, std::string& refusal) override;
    // True unless the text has a character Latin-1 lacks.
    bool RefusesNone() override;

private:
    void PrepareLatin1();

    Command& utf8Command;
    wxString text;
    Command latin1Command;
    enum class Latin1 { NotTried, Parsed, Refused } latin1 = Latin1::NotTried;
    std::string refusal;
};

// The typed text in Latin-1; false, with the first character that Latin-1
// lacks in `missing`, when there is one.
bool Latin1Bytes(const wxString& text, std::string& bytes, wxString& missing);

// Why a file shown in Latin-1 does not get a command holding `missing`.
wxString Latin1RefusalText(const wxString& missing);
// The same in few words, for the preview's row and the status bar, which a
// window 800 pixels wide cuts short: "Left as it is: Latin-1 has no "Ω"".
wxString Latin1RefusalNote(const wxString& missing);
