#include "inputs/GaussianInput.h"

#include "common/FileText.h"
#include "inputs/GaussianJob.h"
#include "session/Session.h"

namespace vx {

namespace {

std::vector<std::string> Numbers(int from, int to) {
    std::vector<std::string> v;
    for (int k = from; k <= to; ++k) v.push_back(IntToStr(k));
    return v;
}

}  // namespace

ComboChoice ChooseComboValue(const std::vector<std::string>& items, const std::string& value) {
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i] == value) return {int(i), value};
    return {-1, value};
}

const std::vector<std::string>& GaussianChargeItems() {
    static const std::vector<std::string> items = Numbers(-12, 12);
    return items;
}

const std::vector<std::string>& GaussianMultiplicityItems() {
    static const std::vector<std::string> items = Numbers(1, 11);
    return items;
}

std::string ChkBaseName(std::string_view path) {
    const size_t slash = path.find_last_of("/\\");
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

GaussianPrefill MakeGaussianPrefill(const Session& s) {
    const Settings& t = s.Set;
    const OutsideProgramState& o = s.Outside;
    GaussianPrefill p;
    if (!t.Ssh.SshBatchScript.empty()) {
        const std::string script = (s.AppFolder / t.Ssh.SshBatchScript).string();
        if (FileExists(script) && LoadLines(script, p.BatchScript)) p.BatchScriptLabel = t.Ssh.SshBatchScript;
    }
    if (s.Mol.MaxAtmNum != 0) {
        const std::string base = ChkBaseName(s.Load.CurrentFileName);
        p.Link0 = {base.empty() || base == " " ? "%Chk=ChkFile" : "%Chk=" + base, "%Mem=" + t.Mem,
                   "%NProcShared=" + t.Nproc};
        p.Route = {t.CustomRoute1.empty() || t.CustomRoute1 == " " ? "#T RHF/6-31G(d) Opt Test" : t.CustomRoute1};
        p.Title = {"*** " + LastCharacters(s.Load.CurrentFileName, 40) + " ***"};
        p.SaveEnabled = p.SaveAndRunEnabled = true;
        p.QstButtonsEnabled = true;
    }
    p.SshHost = t.Ssh.SshServer;
    p.SshUser = t.Ssh.SshUser;
    p.ConnectEnabled = !(p.SshHost.empty() || p.SshHost == "Set_Host" || p.SshUser.empty() || p.SshUser == "Set_Username");
    p.ReactantLabel = o.QstReactant.empty() ? "-----" : "OK";
    p.ProductLabel = o.QstProduct.empty() ? "-----" : "OK";
    p.InitialTSLabel = o.QstInitialTS.empty() ? "-----" : "OK";
    p.Charge = ChooseComboValue(GaussianChargeItems(), o.OniomChargeReal);
    p.Multiplicity = ChooseComboValue(GaussianMultiplicityItems(), o.OniomMultReal);
    if (t.WineskinApp || t.Linux) p.SaveAndRunEnabled = false;
    return p;
}

void GaussianInputForm::Open(Session& s) {
    const GaussianPrefill p = MakeGaussianPrefill(s);
    Memo1 = p.Link0;
    Memo2 = p.Route;
    Memo3 = p.Title;
    Button1Enabled = p.SaveEnabled;
    Button3Enabled = p.SaveAndRunEnabled;
    QstButtonsEnabled = p.QstButtonsEnabled;
    Button13Visible = p.NboVisible;
    Label28 = p.ReactantLabel;
    Label29 = p.ProductLabel;
    Label30 = p.InitialTSLabel;
    ComboBox1 = p.Charge;
    ComboBox2 = p.Multiplicity;
    ExecuteOK = false;
    Closed = false;
}

void GaussianInputForm::ComboBox1Change(Session& s, const std::string& text) {
    ComboBox1 = ChooseComboValue(GaussianChargeItems(), text);
    s.Outside.OniomChargeReal = text;
}

void GaussianInputForm::ComboBox2Change(Session& s, const std::string& text) {
    ComboBox2 = ChooseComboValue(GaussianMultiplicityItems(), text);
    s.Outside.OniomMultReal = text;
}

void GaussianInputForm::Button1Click(Session& s) {
    ExecuteOK = false;
    GaussianJobInputs in = GaussianJobInputsOf(s);
    in.Link0 = Memo1;
    in.Route = Memo2;
    in.Title = Memo3;
    in.Charge = ComboBox1.Text;
    in.Multiplicity = ComboBox2.Text;
    in.Connectivity = CheckBox1;
    ExecuteOK = SaveGaussianJob(s, in);
}

void GaussianInputForm::Button3Click(Session& s) {
    Button1Click(s);
    RunGaussianJob(s, ExecuteOK, Starter);
}

bool GaussianInputForm::Button13Enabled(const Session& s) const { return !s.Outside.GaussianNboOpen; }

void GaussianInputForm::Button13Click(Session& s) {
    if (s.Scene.Styles.PAAVertexCount <= 0) {
        s.prompt().Message(kGaussianNboNeedsSurface);
        return;
    }
    if (!s.windows().HasForm("Form145")) {
        NotBuiltButtonClick(s, "NBO/NEDA/PAA (Probe Atom Analysis)");
        return;
    }
    // The probe-atom window reads the flag to open for Gaussian jobs, with
    // the route and NBO keywords of the settings, and clears it when it closes.
    s.Outside.GaussianNboOpen = true;
    s.ShowForm("Form145");
}

void GaussianInputForm::NotBuiltButtonClick(Session& s, std::string_view caption) {
    s.log.Add("### " + std::string(caption) + " : this tool is not built yet. ###");
}

void GaussianInputForm::FormClose(Session& s) {
    s.Menu.SetEnabled("Gaussian1", true);
    s.Outside.GaussianWindowOpen = false;
    s.Outside.GaussianStepsList.clear();
    Closed = true;
}

}  // namespace vx
