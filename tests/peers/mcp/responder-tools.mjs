// The peer's tools for the responder's actions (leads, issues, quotes, invoices).

export const tools = [];

export async function call(name, args, peer) {
  return undefined;
}
