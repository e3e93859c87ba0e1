/*
 * Picks which parsed form of one typed command a file gets. For hands out the caller's UTF-8
 * command at once, while PrepareLatin1 builds the Latin-1 twin on first need. Its outcome is kept,
 * so later files and RefusesNone reuse one result, refusal text included.
 */
#include "processing/file_commands.h"

FileCommands::FileCommands(Command& utf8Command, const wxString& text) : utf8Command(utf8Command), text(text) {}

Command* FileCommands::For(bool fileIsUtf8, std::string& why)
{
    if (fileIsUtf8)
        return &utf8Command;
    PrepareLatin1();
    if (latin1 == Latin1::Parsed)
        return &latin1Command;
    why = refusal;
    return nullptr;
}

bool FileCommands::RefusesNone()
{
    PrepareLatin1();
    return latin1 == Latin1::Parsed;
}

void FileCommands::PrepareLatin1()
{
    if (latin1 != Latin1::NotTried)
        return;
    std::string bytes;
    wxString missing;
    latin1 = Latin1::Refused;
    if (!Latin1Bytes(text, bytes, missing)) {
        refusal = Latin1RefusalText(missing).utf8_string();
        return;
    }
    latin1Command.SetCharacters(Characters::Bytes);
    // Copied only once, during the single preparation; a later change to utf8Command's setting
    // does not reach this command.
    latin1Command.SetKeepLineIfNoMatch(utf8Command.KeepLineIfNoMatch());
    // The same text in other bytes: it parses as the UTF-8 one did.
    if (latin1Command.Parse(bytes))
        latin1 = Latin1::Parsed;
    else
        refusal = "Syntax error.";
}

bool Latin1Bytes(const wxString& text, std::string& bytes, wxString& missing)
{
    bytes.clear();
    bytes.reserve(text.length());
    for (wxUniChar c : text) {
        const wxUint32 value = c.GetValue();
        // Code points up to 0xFF equal their Latin-1 bytes: é (0xE9) becomes one byte, while Ω
        // (0x3A9) ends the conversion with `bytes` only partly filled.
        if (value > 0xFF) {
            missing = wxString(c);
            return false;
        }
        bytes.push_back(static_cast<char>(value));
    }
    return true;
}

wxString Latin1RefusalText(const wxString& missing)
{
    return "This file is not UTF-8 and is read as Latin-1, which has no \"" + missing +
           "\" for the command; the file is left as it is.";
}

wxString Latin1RefusalNote(const wxString& missing)
{
    return "Left as it is: Latin-1 has no \"" + missing + "\"";
}
