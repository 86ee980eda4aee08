// A settings profile: the device's settable configuration (the switches, the
// preferred network and the four thresholds) as a file, "Salvar" and `zqx
// perfil salvar` write from one device and "Carregar" and `zqx perfil
// aplicar` put on another. Which settings go in is the settings table's
// (NoPerfil): every CHAVE, REDE and LIMIAR row its status record confirms.
// The serial number and the input calibrations belong to one device and never
// go in, nor do the resets.
//
// The file (*.zqxperfil) is XML in UTF-8:
//
//   <?xml version="1.0" encoding="UTF-8"?>
//   <zqxperfil versao="1">
//    <ajuste nome="modo-software" valor="desativar"/>
//    <ajuste nome="rede-preferencial" valor="2"/>
//    <ajuste nome="subtensao-120" valor="95"/>
//    ...
//   </zqxperfil>
//
// one `ajuste` per setting, named by its zqx name, its value in the words
// `zqx set` takes (PedidoAjuste: "ativar" or "desativar", "1" or "2", whole
// volts). A setting the file leaves out is not applied: the device keeps what
// it holds. The file is read whole and refused whole before anything is sent
// (Le says which refusals there are).
#ifndef ZQX_PERFILAJUSTES_H
#define ZQX_PERFILAJUSTES_H

#include <string>
#include <vector>

#include <wx/string.h>

#include "AcoesAjuste.h"
#include "PedidoAjuste.h"

class RegistroStatus;
class wxXmlNode;

class PerfilAjustes {
 public:
  // The root element, the format's version this program reads and writes, and
  // the file dialogs' wildcard.
  static constexpr const char* RAIZ = "zqxperfil";
  static constexpr int VERSAO = 1;
  static constexpr const char* FILTRO = "*.zqxperfil";

  // True for the rows a profile carries: CHAVE, REDE and LIMIAR, confirmed by
  // the status record.
  static bool NoPerfil(const AcoesAjuste::Linha& linha);

  // The profile of the device whose status record is `registro`: every row
  // NoPerfil takes, in the table's order, with the value the record holds.
  static PerfilAjustes DoRegistro(const RegistroStatus& registro);

  // Reads the file `caminho` into `*perfil` (never null; replaced only on
  // success). False, with `*recusa` (never null) a sentence that names the
  // file and, where there is one, the line, when the file: cannot be read or
  // is not XML; has another root than <zqxperfil>; has no versao or one other
  // than VERSAO; holds an element other than <ajuste>, a setting name that
  // does not exist, one NoPerfil refuses (the serial number, a calibration, a
  // reset), a setting twice, or a value PedidoAjuste::Le refuses (a threshold
  // outside AcoesAjuste::NaFaixa, "talvez" for a switch), or holds no
  // setting at all (one larger than LIMITE_PERFIL, or no regular file, is not
  // read; one that is not well-formed XML is named with the parser's line and
  // reason). Nothing is logged
  // and no toolkit message is shown.
  static bool Le(const wxString& caminho, PerfilAjustes* perfil, wxString* recusa);
  // The same for `conteudo`, the bytes of the profile file `caminho` read
  // whole by the caller (a recipe, which checked their digest): the file is
  // not read again.
  static bool LeConteudo(const std::string& conteudo, const wxString& caminho,
                         PerfilAjustes* perfil, wxString* recusa);
  // Writes the profile to `caminho`, replacing a file there. False, with
  // `*falha` (never null) the sentence naming the file, when it could not be
  // written.
  bool Salva(const wxString& caminho, wxString* falha) const;

  // The settings the profile holds, in the table's order, each read as `zqx
  // set` reads it.
  const std::vector<PedidoAjuste>& Ajustes() const { return ajustes; }

 private:
  // Both: the settings under `raiz`, the root of `caminho` (null when
  // RaizVersionada refused it, `*recusa` set).
  static bool LeRaiz(const wxXmlNode* raiz, const wxString& caminho, PerfilAjustes* perfil,
                     wxString* recusa);

  std::vector<PedidoAjuste> ajustes;
};

#endif
