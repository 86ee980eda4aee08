#include "ArquivoXML.h"

#include <expat.h>

#include <algorithm>
#include <cstdio>

#include <wx/filename.h>
#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/wxcrt.h>
#include <wx/xml/xml.h>

#include "TextoNumerico.h"

namespace {

// Bytes handed to the depth check at a time.
const size_t BLOCO = 1 << 20;

const char* const SUFIXO_CODIFICADO = "Codificado";
const wxUniChar SUBSTITUTO(0xFFFD);
const wxUniChar BARRA('\\');

// The depth check: the XML library's own parser (expat), so that what it
// counts is exactly what the library would build, entities expanded.
struct Profundidade {
  XML_Parser parser;
  int atual;
  bool excedida;
};

void XMLCALL AbreElemento(void* dados, const XML_Char*, const XML_Char**) {
  Profundidade* p = static_cast<Profundidade*>(dados);
  if (++p->atual <= PROFUNDIDADE_MAXIMA_XML) return;
  p->excedida = true;
  XML_StopParser(p->parser, XML_FALSE);
}

void XMLCALL FechaElemento(void* dados, const XML_Char*) {
  --static_cast<Profundidade*>(dados)->atual;
}

// Any encoding the declaration names reads as one byte per character: the
// nesting is all that is counted here, and the library, which maps the 8-bit
// encodings it knows, never builds past the point where this check stopped.
int XMLCALL QualquerCodificacao(void*, const XML_Char*, XML_Encoding* info) {
  for (int i = 0; i < 256; ++i) info->map[i] = i;
  info->data = nullptr;
  info->convert = nullptr;
  info->release = nullptr;
  return XML_STATUS_OK;
}

// True when `conteudo` nests deeper than PROFUNDIDADE_MAXIMA_XML anywhere
// before its end or before the point where it stops being well-formed (where
// the library's parse also stops).
bool FundoDemais(const std::string& conteudo) {
  Profundidade p = {XML_ParserCreate(nullptr), 0, false};
  if (p.parser == nullptr) return true;
  XML_SetUserData(p.parser, &p);
  XML_SetElementHandler(p.parser, AbreElemento, FechaElemento);
  XML_SetUnknownEncodingHandler(p.parser, QualquerCodificacao, nullptr);
  size_t feito = 0;
  do {
    const size_t n = std::min(BLOCO, conteudo.size() - feito);
    const bool ultimo = feito + n == conteudo.size();
    if (XML_Parse(p.parser, conteudo.data() + feito, static_cast<int>(n), ultimo) !=
        XML_STATUS_OK) {
      break;
    }
    feito += n;
  } while (feito < conteudo.size());
  XML_ParserFree(p.parser);
  return p.excedida;
}

// Characters an XML 1.0 document cannot hold, not even as a reference.
bool ForaDoXML(wxUniChar c) {
  const wxUniChar::value_type v = c.GetValue();
  if (v < 0x20) return v != '\t' && v != '\n' && v != '\r';
  return (v >= 0xD800 && v <= 0xDFFF) || v == 0xFFFE || v == 0xFFFF || v > 0x10FFFF;
}

// The `digitos` hexadecimal digits of `texto` from `inicio`, or -1.
long LeHex(const wxString& texto, size_t inicio, size_t digitos) {
  if (inicio + digitos > texto.length()) return -1;
  long valor = 0;
  for (size_t i = inicio; i < inicio + digitos; ++i) {
    const int d = TextoNumerico::ValorHex(texto[i].GetValue());
    if (d < 0) return -1;
    valor = valor * 16 + d;
  }
  return valor;
}

wxString Codifica(const wxString& texto) {
  wxString codificado;
  for (wxString::const_iterator c = texto.begin(); c != texto.end(); ++c) {
    const wxUniChar::value_type v = (*c).GetValue();
    if (*c == BARRA) {
      codificado << "\\\\";
    } else if (!ForaDoXML(*c)) {
      codificado << *c;
    } else if (v <= 0xFFFF) {
      codificado << wxString::Format("\\u%04X", static_cast<unsigned>(v));
    } else {
      codificado << wxString::Format("\\U%08X", static_cast<unsigned>(v));
    }
  }
  return codificado;
}

wxString Decodifica(const wxString& codificado) {
  wxString texto;
  const size_t n = codificado.length();
  for (size_t i = 0; i < n; ++i) {
    if (codificado[i] != BARRA || i + 1 == n) {
      texto << codificado[i];
      continue;
    }
    const wxUniChar tipo = codificado[i + 1];
    const size_t digitos = tipo == 'u' ? 4 : tipo == 'U' ? 8 : 0;
    const long valor = digitos > 0 ? LeHex(codificado, i + 2, digitos) : -1;
    if (tipo == BARRA) {
      texto << BARRA;
      ++i;
    } else if (valor >= 0) {
      texto << wxUniChar(static_cast<wxUniChar::value_type>(valor));
      i += 1 + digitos;
    } else {
      texto << codificado[i];
    }
  }
  return texto;
}

}  // namespace

bool LeArquivo(const wxString& filename, std::string* conteudo) {
  conteudo->clear();
  // wxFopen takes the name as the system does: bytes here, UTF-16 on Windows.
  std::FILE* f = wxFopen(filename, "rb");
  if (f == nullptr) return false;
  char bloco[4096];
  size_t lidos;
  while ((lidos = std::fread(bloco, 1, sizeof bloco, f)) > 0) conteudo->append(bloco, lidos);
  const bool ok = std::ferror(f) == 0;
  std::fclose(f);
  return ok;
}

wxXmlNode* CarregaRaizXML(const wxString& filename) {
  if (!wxFileName::FileExists(filename)) return nullptr;
  std::string conteudo;
  if (!LeArquivo(filename, &conteudo)) {
    wxLogError(wxString::FromUTF8("Não foi possível ler o arquivo %s."), filename);
    return nullptr;
  }
  if (FundoDemais(conteudo)) {
    wxLogError(wxString::FromUTF8("O arquivo %s aninha elementos em mais de %d níveis; "
                                  "não é um arquivo deste programa."),
               filename, PROFUNDIDADE_MAXIMA_XML);
    return nullptr;
  }
  wxMemoryInputStream entrada(conteudo.data(), conteudo.size());
  wxXmlDocument doc;
  if (!doc.Load(entrada, "UTF-8")) return nullptr;
  return doc.DetachRoot();
}

bool SalvaRaizXML(wxXmlNode* raiz, const wxString& filename) {
  if (raiz == nullptr) return false;
  wxXmlDocument doc;
  doc.SetRoot(raiz);
  bool ok;
  {
    wxLogNull semDialogo;
    ok = doc.Save(filename, 1);
  }
  // The tree stays the caller's: the document must not delete it.
  doc.DetachRoot();
  return ok;
}

void EscreveTexto(wxXmlNode* elemento, const char* nome, const wxString& texto) {
  if (std::none_of(texto.begin(), texto.end(), ForaDoXML)) {
    elemento->AddAttribute(nome, texto);
    return;
  }
  wxString legivel;
  for (wxString::const_iterator c = texto.begin(); c != texto.end(); ++c) {
    legivel << (ForaDoXML(*c) ? SUBSTITUTO : *c);
  }
  elemento->AddAttribute(nome, legivel);
  elemento->AddAttribute(wxString(nome) + SUFIXO_CODIFICADO, Codifica(texto));
}

wxString LeTexto(const wxXmlNode* elemento, const char* nome) {
  wxString codificado;
  if (elemento->GetAttribute(wxString(nome) + SUFIXO_CODIFICADO, &codificado)) {
    return Decodifica(codificado);
  }
  return elemento->GetAttribute(nome, wxEmptyString);
}

bool EhElemento(const wxXmlNode* no, const char* nome) {
  return no->GetType() == wxXML_ELEMENT_NODE && no->GetName() == nome;
}
