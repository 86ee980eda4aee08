/*
 * Keeps a firmware package as a single XML tree, built from image lines or parsed from a saved
 * package, and hands its lines out one at a time. Building and loading both discard the old tree
 * first, so a failure leaves no package instead of the previous one. Line length, characters and
 * record order are checked only while building; a parsed tree is accepted by the name of its root.
 * The read cursor points into the tree and must never outlive it, while the counting and searching
 * methods walk with pointers of their own and leave it alone.
 */
#include "Bootloader.h"

#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "LinhasImagem.h"
#include "TextoNumerico.h"

namespace {

const char* const RAIZ = "BootloaderZQX";
const char* const LINHA = "LinhaFirmware";
const char* const CONTEUDO = "Conteudo";

// The position of the first character of `linha` that an XML 1.0 document
// cannot hold, not even as a character reference (the control characters
// other than tab and CR; LF never reaches a line), or npos. A package holding
// one is written without complaint but can never be loaded again; no
// S-record image contains one.
size_t ForaDoXML(const wxString& linha) {
  for (size_t i = 0; i < linha.length(); ++i) {
    const wxUint32 c = linha[i].GetValue();
    // Byte 0x1A is refused, for instance, while tab (0x09) and CR (0x0D) pass.
    if (c < 0x20 && c != '\t' && c != '\r') return i;
  }
  return wxString::npos;
}

}  // namespace

Bootloader::Bootloader() : RaizXML(nullptr), LineXML(nullptr) {}

Bootloader::~Bootloader() { Descarta(); }

void Bootloader::Descarta() {
  // Deleting the root frees its line elements too, including the one under the cursor. With both
  // pointers null afterwards, a repeated call does nothing.
  delete RaizXML;
  RaizXML = nullptr;
  LineXML = nullptr;
}

bool Bootloader::Criar(const wxString& filename, int modelo, int hardware, int firmware,
                       wxString* erro) {
  // Done before the image is read, because a failed read returns without reaching the discard in
  // CriarDeLinhas.
  Descarta();
  std::string imagem;
  if (!LinhasImagem::Le(filename, &imagem, erro)) return false;
  return CriarDeLinhas(LinhasImagem::Separa(imagem), modelo, hardware, firmware, erro);
}

bool Bootloader::CriarDeLinhas(const std::vector<wxString>& linhas, int modelo, int hardware,
                               int firmware, wxString* erro) {
  Descarta();
  RaizXML = new wxXmlNode(wxXML_ELEMENT_NODE, RAIZ);
  // The attributes are written in the order they are added.
  RaizXML->AddAttribute("Modelo", wxString::Format("%d", modelo));
  RaizXML->AddAttribute("Hardware", wxString::Format("%d", hardware));
  RaizXML->AddAttribute("Firmware", wxString::Format("%d", firmware));
  // The order check walks the elements just inserted, so it has to come second. A refusal by
  // either one drops the partly or fully built tree.
  if (!AdicionaLinhas(linhas, erro) || !FimEmOrdem(erro)) {
    Descarta();
    return false;
  }
  return true;
}

bool Bootloader::FimEmOrdem(wxString* erro) const {
  const Fim fim = ProcuraFim();
  // A data record is only looked for once an end record is found, so a nonzero dadosDepois means
  // both numbers in the message are set. Lines S0, S3, S7, S3 give linhaFinal 3 and dadosDepois 4.
  if (fim.dadosDepois == 0) return true;
  if (erro != nullptr) {
    *erro = wxString::Format(
        wxString::FromUTF8("Linha %d da imagem é um registro de dados depois do registro final "
                           "(S7) da linha %d; a gravação pararia na linha %d e o dispositivo "
                           "ficaria com parte da imagem"),
        fim.dadosDepois, fim.linhaFinal, fim.linhaFinal);
  }
  return false;
}

bool Bootloader::AdicionaLinhas(const std::vector<wxString>& linhas, wxString* erro) {
  // Null for the first line, which puts its element into the still empty root.
  wxXmlNode* ultima = nullptr;
  int n = 0;
  for (const wxString& linha : linhas) {
    ++n;
    // 255 characters pass, 256 are refused.
    if (linha.length() > static_cast<size_t>(TAMANHO_LINHA)) {
      if (erro != nullptr)
        *erro = wxString::Format(wxString::FromUTF8("Linha %d da imagem tem %d caracteres; o máximo é %d"), n,
                                 static_cast<int>(linha.length()), TAMANHO_LINHA);
      return false;
    }
    const size_t invalido = ForaDoXML(linha);
    if (invalido != wxString::npos) {
      if (erro != nullptr)
        *erro = wxString::Format(wxString::FromUTF8("Linha %d da imagem tem o caractere de controle "
                                                    "%d na coluna %d; não é uma imagem S-record"),
                                 n, static_cast<int>(linha[invalido].GetValue()),
                                 static_cast<int>(invalido) + 1);
      return false;
    }
    // Created only after both checks, so a refused line leaves no element without an owner; once
    // inserted, it belongs to the root.
    wxXmlNode* no = new wxXmlNode(wxXML_ELEMENT_NODE, LINHA);
    no->AddAttribute(CONTEUDO, linha);
    // Inserting after the last element keeps a long image linear: AddChild
    // walks the whole list on every call.
    RaizXML->InsertChildAfter(no, ultima);
    ultima = no;
  }
  // Written after the loop, so it equals the elements inserted; an empty vector gives "0".
  RaizXML->AddAttribute("Linhas", wxString::Format("%d", n));
  return true;
}

bool Bootloader::Save(const wxString& filename, std::string* escrito) {
  return SalvaRaizXML(RaizXML, filename, escrito);
}

bool Bootloader::Load(const wxString& filename, wxString* motivo) {
  Descarta();
  RaizXML = CarregaRaizXML(filename, LIMITE_PACOTE, motivo);
  return AceitaRaiz();
}

bool Bootloader::LoadConteudo(const std::string& conteudo, const wxString& filename,
                              wxString* motivo) {
  Descarta();
  RaizXML = RaizXMLDoConteudo(conteudo, filename, motivo);
  return AceitaRaiz();
}

bool Bootloader::AceitaRaiz() {
  // A failed parse arrives here as null and is simply reported as no package; a foreign root is
  // freed.
  if (RaizXML != nullptr && RaizXML->GetName() != RAIZ) Descarta();
  return Carregado();
}

int Bootloader::Atributo(const char* nome) const {
  if (RaizXML == nullptr) return 0;
  return TextoNumerico::LeInteiro(RaizXML->GetAttribute(nome, "0"));
}

int Bootloader::getModelo() const { return Atributo("Modelo"); }

int Bootloader::getHardware() const { return Atributo("Hardware"); }

int Bootloader::getLinhas() const { return Atributo("Linhas"); }

int Bootloader::getFirmware() const { return Atributo("Firmware"); }

int Bootloader::QuantasLinhas() const {
  int n = 0;
  if (RaizXML == nullptr) return n;
  for (const wxXmlNode* no = RaizXML->GetChildren(); no != nullptr; no = no->GetNext()) ++n;
  return n;
}

std::vector<wxString> Bootloader::Conteudos() const {
  std::vector<wxString> linhas;
  if (RaizXML == nullptr) return linhas;
  for (const wxXmlNode* no = RaizXML->GetChildren(); no != nullptr; no = no->GetNext())
    linhas.push_back(no->GetAttribute(CONTEUDO, wxString()));
  return linhas;
}

wxString Bootloader::TextoLinhas() const {
  return RaizXML == nullptr ? wxString() : RaizXML->GetAttribute("Linhas", wxString());
}

wxString Bootloader::getLine() {
  if (RaizXML == nullptr) return wxString();
  // Null means both "not started" and "just passed the end", which is what makes the walk wrap:
  // with three lines, the fourth call returns the first again.
  if (LineXML == nullptr) LineXML = RaizXML->GetChildren();
  if (LineXML == nullptr) return wxString();
  const wxString linha = LineXML->GetAttribute(CONTEUDO, wxString());
  LineXML = LineXML->GetNext();
  return linha;
}

void Bootloader::Reset() { LineXML = nullptr; }

Bootloader::Fim Bootloader::ProcuraFim() const {
  Fim fim = {0, 0};
  if (RaizXML == nullptr) return fim;
  int n = 1;
  for (const wxXmlNode* no = RaizXML->GetChildren(); no != nullptr; no = no->GetNext(), ++n) {
    const wxString linha = no->GetAttribute(CONTEUDO, wxString());
    // Data records before the end record are normal and skipped. Later end records are ignored, so
    // linhaFinal stays at the first.
    if (fim.linhaFinal == 0) {
      if (EhRegistroFinal(linha)) fim.linhaFinal = n;
    } else if (EhRegistroDados(linha)) {
      fim.dadosDepois = n;
      break;
    }
  }
  return fim;
}

// Case-sensitive, and S8 or S9 does not count: an image that ends with one of those has linhaFinal
// 0.
bool Bootloader::EhRegistroFinal(const wxString& linha) { return linha.StartsWith(wxT("S7")); }

bool Bootloader::EhRegistroDados(const wxString& linha) {
  return linha.StartsWith(wxT("S1")) || linha.StartsWith(wxT("S2")) || linha.StartsWith(wxT("S3"));
}
