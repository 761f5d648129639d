// The peer's tools for the assistant chat's tools.

export const tools = [];

export async function call(name, args, peer) {
  return undefined;
}
