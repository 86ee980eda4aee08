#include "ArquivoXML.h"

#include <expat.h>

#include <algorithm>

#include <wx/log.h>
#include <wx/mstream.h>
#include <wx/stream.h>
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

// What the parse of `conteudo` by the XML library's own parser (expat)
// found: it nests deeper than PROFUNDIDADE_MAXIMA_XML before its end or
// before the point where it stops being well-formed (where the library's
// parse also stops), or it is not well-formed (`*motivo` then says where and
// why, in the parser's words).
enum class Analise { BOA, FUNDA, MALFORMADA };
Analise Analisa(const std::string& conteudo, wxString* motivo) {
  Profundidade p = {XML_ParserCreate(nullptr), 0, false};
  if (p.parser == nullptr) return Analise::FUNDA;
  XML_SetUserData(p.parser, &p);
  XML_SetElementHandler(p.parser, AbreElemento, FechaElemento);
  XML_SetUnknownEncodingHandler(p.parser, QualquerCodificacao, nullptr);
  size_t feito = 0;
  bool boa = true;
  do {
    const size_t n = std::min(BLOCO, conteudo.size() - feito);
    const bool ultimo = feito + n == conteudo.size();
    if (XML_Parse(p.parser, conteudo.data() + feito, static_cast<int>(n), ultimo) !=
        XML_STATUS_OK) {
      boa = false;
      break;
    }
    feito += n;
  } while (feito < conteudo.size());
  if (!boa && !p.excedida) {
    *motivo = wxString::Format(wxString::FromUTF8("não é XML bem formado: linha %lu, coluna %lu: %s"),
                               static_cast<unsigned long>(XML_GetCurrentLineNumber(p.parser)),
                               static_cast<unsigned long>(XML_GetCurrentColumnNumber(p.parser)) + 1,
                               wxString::FromUTF8(XML_ErrorString(XML_GetErrorCode(p.parser))));
  }
  XML_ParserFree(p.parser);
  return p.excedida ? Analise::FUNDA : boa ? Analise::BOA : Analise::MALFORMADA;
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

wxXmlNode* CarregaRaizXML(const wxString& filename, size_t limite, wxString* motivo) {
  wxString porque;
  if (motivo == nullptr) motivo = &porque;
  motivo->clear();
  std::string conteudo;
  const Leitura leitura = LeArquivo(filename, &conteudo, limite);
  if (leitura == Leitura::AUSENTE) return nullptr;
  if (leitura != Leitura::LIDO) {
    *motivo = MotivoLeitura(leitura, filename, limite);
    wxLogError(wxString::FromUTF8("Não foi possível ler o arquivo %s: %s."), filename, *motivo);
    return nullptr;
  }
  return RaizXMLDoConteudo(conteudo, filename, motivo);
}

wxXmlNode* RaizXMLDoConteudo(const std::string& conteudo, const wxString& filename,
                             wxString* motivo) {
  wxString porque;
  if (motivo == nullptr) motivo = &porque;
  motivo->clear();
  if (Analisa(conteudo, motivo) == Analise::FUNDA) {
    *motivo = wxString::Format(wxString::FromUTF8("aninha elementos em mais de %d níveis; não é "
                                                  "um arquivo deste programa"),
                               PROFUNDIDADE_MAXIMA_XML);
    wxLogError(wxString::FromUTF8("O arquivo %s %s."), filename, *motivo);
    return nullptr;
  }
  wxMemoryInputStream entrada(conteudo.data(), conteudo.size());
  wxXmlDocument doc;
  if (!doc.Load(entrada, "UTF-8")) {
    // The library has reported it in its own words.
    if (motivo->empty()) *motivo = wxString::FromUTF8("não é XML bem formado");
    return nullptr;
  }
  motivo->clear();
  return doc.DetachRoot();
}

bool SalvaRaizXML(wxXmlNode* raiz, const wxString& filename, std::string* escrito) {
  std::string bytes;
  if (escrito == nullptr) escrito = &bytes;
  escrito->clear();
  if (raiz == nullptr) return false;
  wxXmlDocument doc;
  doc.SetRoot(raiz);
  wxMemoryOutputStream saida;
  bool ok;
  {
    wxLogNull semDialogo;
    // The memory stream grows by each write's size, copying all it holds:
    // the document's many small writes reach it in large pieces instead, or
    // a large package takes quadratic time.
    wxBufferedOutputStream porPartes(saida, 1 << 20);
    ok = doc.Save(porPartes, 1) && porPartes.Close();
  }
  // The tree stays the caller's: the document must not delete it.
  doc.DetachRoot();
  if (ok) {
    escrito->resize(saida.GetLength());
    saida.CopyTo(&(*escrito)[0], escrito->size());
    ok = EscreveArquivo(filename, *escrito);
  }
  if (!ok) escrito->clear();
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
