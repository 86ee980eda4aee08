#include "Bootloader.h"

#include <cstdio>

#include <wx/strconv.h>
#include <wx/wxcrt.h>
#include <wx/xml/xml.h>

#include "ArquivoXML.h"
#include "TextoNumerico.h"

namespace {

// Load rejects a root with another name, and getLine finds the text by attribute name, so changing
// either makes packages already saved unusable. The child element's name is not checked on
// reading.
const char* const RAIZ = "BootloaderZQX";
const char* const LINHA = "LinhaFirmware";
const char* const CONTEUDO = "Conteudo";

// The whole file in `conteudo`. False when it cannot be opened or a read fails
// (a directory opens but cannot be read).
bool LeArquivo(const wxString& filename, std::string& conteudo) {
  // wxFopen takes the name as the system does: bytes here, UTF-16 on Windows.
  std::FILE* f = wxFopen(filename, "rb");
  if (f == nullptr) return false;
  char bloco[4096];
  size_t lidos;
  while ((lidos = std::fread(bloco, 1, sizeof bloco, f)) > 0) conteudo.append(bloco, lidos);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

// The position of the first byte of `linha` that an XML 1.0 document cannot
// hold, not even as a character reference (the control characters other than
// tab and CR; LF never reaches a line), or npos. A package holding one is
// written without complaint but can never be loaded again; no S-record image
// contains one.
size_t ForaDoXML(const std::string& linha) {
  for (size_t i = 0; i < linha.size(); ++i) {
    const unsigned char c = static_cast<unsigned char>(linha[i]);
    if (c < 0x20 && c != '\t' && c != '\r') return i;
  }
  return std::string::npos;
}

wxXmlNode* NovaLinha(const std::string& linha) {
  wxXmlNode* no = new wxXmlNode(wxXML_ELEMENT_NODE, LINHA);
  // One character per byte: an image is ASCII, and nothing in it may be lost
  // or reinterpreted on the way to the device.
  no->AddAttribute(CONTEUDO, wxString(linha.data(), wxConvISO8859_1, linha.size()));
  return no;
}

}  // namespace

Bootloader::Bootloader() : RaizXML(nullptr), LineXML(nullptr) {}

Bootloader::~Bootloader() { Descarta(); }

// The cursor points into the tree, so it must be cleared together with the root.
void Bootloader::Descarta() {
  delete RaizXML;
  RaizXML = nullptr;
  LineXML = nullptr;
}

bool Bootloader::Criar(const wxString& filename, int modelo, int hardware, int firmware,
                       wxString* erro) {
  Descarta();
  std::string imagem;
  if (!LeArquivo(filename, imagem)) {
    if (erro != nullptr) *erro = wxString::Format(wxString::FromUTF8("Não foi possível ler a imagem %s"), filename);
    return false;
  }
  RaizXML = new wxXmlNode(wxXML_ELEMENT_NODE, RAIZ);
  // The attributes are written in the order they are added.
  RaizXML->AddAttribute("Modelo", wxString::Format("%d", modelo));
  RaizXML->AddAttribute("Hardware", wxString::Format("%d", hardware));
  RaizXML->AddAttribute("Firmware", wxString::Format("%d", firmware));
  if (!AdicionaLinhas(imagem, erro)) {
    Descarta();
    return false;
  }
  return true;
}

bool Bootloader::AdicionaLinhas(const std::string& imagem, wxString* erro) {
  wxXmlNode* ultima = nullptr;
  int n = 0;
  size_t inicio = 0;
  // Every terminator ends a line and starts another, so the text after the
  // last terminator (empty when the image ends with one) is a line too.
  for (;;) {
    const size_t fim = imagem.find('\n', inicio);
    std::string linha = imagem.substr(inicio, fim == std::string::npos ? std::string::npos : fim - inicio);
    if (fim != std::string::npos && !linha.empty() && linha.back() == '\r') linha.pop_back();
    ++n;
    if (linha.size() > static_cast<size_t>(TAMANHO_LINHA)) {
      if (erro != nullptr)
        *erro = wxString::Format(wxString::FromUTF8("Linha %d da imagem tem %d caracteres; o máximo é %d"), n,
                                 static_cast<int>(linha.size()), TAMANHO_LINHA);
      return false;
    }
    const size_t invalido = ForaDoXML(linha);
    if (invalido != std::string::npos) {
      if (erro != nullptr)
        *erro = wxString::Format(wxString::FromUTF8("Linha %d da imagem tem o caractere de controle "
                                                    "%d na coluna %d; não é uma imagem S-record"),
                                 n, static_cast<int>(static_cast<unsigned char>(linha[invalido])),
                                 static_cast<int>(invalido) + 1);
      return false;
    }
    wxXmlNode* no = NovaLinha(linha);
    // Inserting after the last element keeps a long image linear: AddChild
    // walks the whole list on every call.
    RaizXML->InsertChildAfter(no, ultima);
    ultima = no;
    if (fim == std::string::npos) break;
    inicio = fim + 1;
  }
  RaizXML->AddAttribute("Linhas", wxString::Format("%d", n));
  return true;
}

bool Bootloader::Save(const wxString& filename) { return SalvaRaizXML(RaizXML, filename); }

bool Bootloader::Load(const wxString& filename) {
  Descarta();
  RaizXML = CarregaRaizXML(filename);
  if (RaizXML != nullptr && RaizXML->GetName() != RAIZ) Descarta();
  return Carregado();
}

// Gives 0 both without a package and for a missing attribute, so callers cannot tell these from a
// stored 0.
int Bootloader::Atributo(const char* nome) const {
  if (RaizXML == nullptr) return 0;
  return TextoNumerico::LeInteiro(RaizXML->GetAttribute(nome, "0"));
}

int Bootloader::getModelo() const { return Atributo("Modelo"); }

int Bootloader::getHardware() const { return Atributo("Hardware"); }

int Bootloader::getLinhas() const { return Atributo("Linhas"); }

wxString Bootloader::getLine() {
  if (RaizXML == nullptr) return wxString();
  if (LineXML == nullptr) LineXML = RaizXML->GetChildren();
  if (LineXML == nullptr) return wxString();
  const wxString linha = LineXML->GetAttribute(CONTEUDO, wxString());
  LineXML = LineXML->GetNext();
  return linha;
}

void Bootloader::Reset() { LineXML = nullptr; }
