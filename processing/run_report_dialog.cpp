/*
 * Lays out a run's report as a dialog: icon and headline, the entries in a read-only text, then
 * the buttons. The headline is kept as a string and the details live in the text control, where
 * Details and the copy read them, so the report is not needed after construction.
 */
#include "processing/run_report_dialog.h"

#include <wx/artprov.h>
#include <wx/button.h>
#include <wx/clipbrd.h>
#include <wx/dataobj.h>
#include <wx/font.h>
#include <wx/sizer.h>
#include <wx/statbmp.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "processing/run_report.h"
#include "program_version.h"

wxBEGIN_EVENT_TABLE(RunReportDialog, wxDialog)
    EVT_BUTTON(wxID_COPY, RunReportDialog::OnCopy)
wxEND_EVENT_TABLE()

RunReportDialog::RunReportDialog(wxWindow* parent, const RunReport& report)
    : wxDialog(parent, wxID_ANY, program::Name, wxDefaultPosition, wxDefaultSize,
               wxDEFAULT_DIALOG_STYLE | wxRESIZE_BORDER),
      m_summary(report.Headline())
{
    wxBoxSizer* heading = new wxBoxSizer(wxHORIZONTAL);
    // Only failures call for the warning icon; a report holding nothing but notes gets the
    // information icon.
    const wxArtID icon = report.Counts().failed > 0 ? wxART_WARNING : wxART_INFORMATION;
    heading->Add(new wxStaticBitmap(this, wxID_ANY, wxArtProvider::GetBitmap(icon, wxART_MESSAGE_BOX)),
                 wxSizerFlags().Border(wxRIGHT, 12).Top());
    wxStaticText* headline = new wxStaticText(this, wxID_ANY, m_summary);
    headline->SetFont(headline->GetFont().Bold());
    // Wrapped after the font is made bold, because Wrap measures with the current font, and before
    // the sizer computes the dialog's size.
    headline->Wrap(FromDIP(560));
    heading->Add(headline, wxSizerFlags(1).CentreVertical());

    // Reasons wrap at the width of the text: a long path or reason is read
    // whole without scrolling sideways.
    m_details = new wxTextCtrl(this, wxID_ANY, report.Details(), wxDefaultPosition,
                               FromDIP(wxSize(640, 240)), wxTE_MULTILINE | wxTE_READONLY | wxTE_WORDWRAP);

    wxBoxSizer* buttons = new wxBoxSizer(wxHORIZONTAL);
    buttons->Add(new wxButton(this, wxID_COPY, "&Copy list"));
    buttons->AddStretchSpacer();
    wxButton* ok = new wxButton(this, wxID_OK);
    ok->SetDefault();
    buttons->Add(ok);

    wxBoxSizer* all = new wxBoxSizer(wxVERTICAL);
    all->Add(heading, wxSizerFlags().Expand().Border(wxALL, 12));
    all->Add(new wxStaticText(this, wxID_ANY, "Files with problems:"),
             wxSizerFlags().Border(wxLEFT | wxRIGHT, 12));
    all->Add(m_details, wxSizerFlags(1).Expand().Border(wxALL, 12));
    all->Add(buttons, wxSizerFlags().Expand().Border(wxLEFT | wxRIGHT | wxBOTTOM, 12));
    // This also makes the fitted size the minimum, so resizing cannot squeeze the layout.
    SetSizerAndFit(all);
    // There is no Cancel button, so Escape is made to act as OK.
    SetEscapeId(wxID_OK);
    ok->SetFocus();
    CentreOnParent();
}

wxString RunReportDialog::Summary() const
{
    return m_summary;
}

wxString RunReportDialog::Details() const
{
    return m_details->GetValue();
}

void RunReportDialog::OnCopy(wxCommandEvent&)
{
    // Opens the clipboard and closes it again on leaving the function. If it cannot be opened,
    // nothing is copied. The clipboard owns the data object once it is handed over.
    wxClipboardLocker locker;
    if (!!locker)
        wxTheClipboard->SetData(new wxTextDataObject(m_summary + "\n\n" + Details()));
}
